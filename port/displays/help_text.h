#pragma once
// The help a display shows over the picture (F1): the program's keys, as its title screen
// says them in Polish, the window's own keys, the mouse's uses and the page's controls, each
// a key and what it does, in English. The README's list of keys agrees with these lines.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace zot {

struct HelpLine {
  std::string_view keys;
  std::string_view does;
};

struct HelpSection {
  std::string_view title;
  std::span<const HelpLine> lines;
};

// What the inspector does, once for both displays: the window's key or mouse for it, the
// page's control, and what it does. Each display's help has it as a section of its own.
struct InspectorHelpLine {
  std::string_view window;
  std::string_view page;
  std::string_view does;
};
inline constexpr std::string_view kInspectorHelpTitle = "The inspector";
std::span<const InspectorHelpLine> InspectorHelp();

// The window's help, then the page's: the program's keys, and what each display adds.
std::span<const HelpSection> WindowHelp();
std::span<const HelpSection> PageHelp();

// The help's first line, which says how it closes.
inline constexpr std::string_view kHelpTitle = "Zotlings: the keys (any key closes this)";

}  // namespace zot
