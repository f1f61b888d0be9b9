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
};

constexpr HelpLine kMouse[] = {
    {"click", "on the timeline: go to that frame and wait there"},
    {"drag", "along the timeline: go through the frames"},
};

constexpr InspectorHelpLine kInspector[] = {
    {"click", "click or tap", "on the picture: select the Zotling there"},
    {"Tab", "Next", "with a Zotling selected: the next one near the pointer"},
    {"Ctrl+Up", "Parent", "the selected Zotling's parent"},
    {"Ctrl+Down", "Eldest child", "its eldest living child"},
    {"right click", "Let go", "let the selected Zotling go"},
    {"wheel", "wheel or pinch", "zoom the picture around the pointer; a drag on it pans"},
    {"Ctrl+Home", "Whole picture", "the whole picture again, after a zoom"},
};

// The inspector's lines with one display's controls as their keys.
template <std::size_t N>
constexpr std::array<HelpLine, N> InspectorLines(const InspectorHelpLine (&table)[N],
                                                 std::string_view InspectorHelpLine::*control) {
  std::array<HelpLine, N> lines{};
  for (std::size_t i = 0; i < N; ++i) lines[i] = {table[i].*control, table[i].does};
  return lines;
}
constexpr auto kWindowInspector = InspectorLines(kInspector, &InspectorHelpLine::window);
constexpr auto kPageInspector = InspectorLines(kInspector, &InspectorHelpLine::page);

constexpr HelpLine kPageControls[] = {
    {"F1 Help", "this help"},
    {"Back Forward", "30 frames back, forward; held, further and further"},
    {"Play on", "play on from a frame gone back to"},
    {"timeline", "click, drag or touch: go to that frame and wait there"},
    {"buttons", "type the program's keys; save and load states, replays"},
    {"Rules", "open the rules of the world: a rule changed plays from the next frame"},
};

constexpr HelpSection kWindowHelp[] = {
    {"The program's keys", kProgramKeys},
    {"The window's keys", kWindowKeys},
    {"The mouse", kMouse},
    {kInspectorHelpTitle, kWindowInspector},
};

constexpr HelpSection kPageHelp[] = {
    {"The program's keys", kProgramKeys},
    {"The page", kPageControls},
    {kInspectorHelpTitle, kPageInspector},
};
}  // namespace

std::span<const HelpSection> WindowHelp() { return kWindowHelp; }
std::span<const HelpSection> PageHelp() { return kPageHelp; }
std::span<const InspectorHelpLine> InspectorHelp() { return kInspector; }

}  // namespace zot
