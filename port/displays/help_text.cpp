/*
 * Holds the help as constant tables, sections made of lines, and hands them out as spans. Nothing
 * is copied: the tables and their string literals last as long as the program, so a caller may
 * keep a span. Sections and lines are drawn in the order they have here.
 */
#include "port/displays/help_text.h"

namespace zot {

namespace {
// The title screen's legend, translated.
constexpr HelpLine kProgramKeys[] = {
    {"1", "on the title: a new world, 320 x 200 in 256 colours"},
    {"2", "on the title: a new world, 640 x 480 in 16 colours"},
    {"0 to 9", "the speed of the game, 0 the fastest"},
    {"Left Right", "choose the watched Zotling (also K and M)"},
    {"Space", "pause; the next key goes on and does nothing else"},
    {"Esc", "leave the world for the title; on the title, the end"},
};

// Every line added here makes the help higher. The window's three sections with their 24 lines put
// the last row at 16 + 3 * 22 + 24 * 15 = 442 of the overlay's 480 pixels, which leaves room for
// two more lines of 15.
constexpr HelpLine kWindowKeys[] = {
    {"F1", "this help"},
    {"F2", "show or hide the timeline under the picture"},
    {"F3 F4", "30 frames back, forward; held, further and further"},
    {"F6", "play on from a frame gone back to"},
    {"F7", "show or hide the rules panel over the picture"},
    {"F5", "save the state as zotlings-0001.state.png and on"},
    {"F9", "load the newest saved state and go on from it"},
    {"F12", "save a screenshot as zotlings-0001.png and on"},
    {"F11", "a 4:3 picture or square pixels"},
    {"Shift+F11", "scale by whole numbers only, or not"},
    {"Alt+Enter", "full screen, or not"},
    {"Tab", "with a Zotling selected: the next one near the pointer"},
    {"Ctrl+Up Ctrl+Down", "the selected Zotling's parent, its eldest living child"},
    {"Ctrl+Home", "the whole picture again, after a zoom"},
};

constexpr HelpLine kMouse[] = {
    {"click", "on the timeline: go to that frame and wait there"},
    {"drag", "along the timeline: go through the frames"},
    {"click", "on the picture: select the Zotling there; a right click lets it go"},
    {"wheel", "zoom the picture around the pointer; a drag on it pans"},
};

// The first column mostly names what the page shows to click or touch, rather than keys.
constexpr HelpLine kPageControls[] = {
    {"F1 Help", "this help"},
    {"Back Forward", "30 frames back, forward; held, further and further"},
    {"Play on", "play on from a frame gone back to"},
    {"timeline", "click, drag or touch: go to that frame and wait there"},
    {"buttons", "type the program's keys; save and load states, replays"},
    {"Rules of the world", "change a rule: the world plays by it from the next frame"},
};

// The program's keys are one table shared with the page's help, so a change there shows in both.
constexpr HelpSection kWindowHelp[] = {
    {"The program's keys", kProgramKeys},
    {"The window's keys", kWindowKeys},
    {"The mouse", kMouse},
};

// A section only points at its lines, so the tables it names must stay static.
constexpr HelpSection kPageHelp[] = {
    {"The program's keys", kProgramKeys},
    {"The page", kPageControls},
};
}  // namespace

std::span<const HelpSection> WindowHelp() { return kWindowHelp; }
std::span<const HelpSection> PageHelp() { return kPageHelp; }

}  // namespace zot
