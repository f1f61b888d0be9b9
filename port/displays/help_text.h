#pragma once
// The help a display shows over the picture (F1): the program's keys, as its title screen
// says them in Polish, the window's own keys, the mouse's uses and the page's controls, each
// a key and what it does, in English. The README's list of keys agrees with these lines.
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

// The window's help, then the page's: the program's keys, and what each display adds.
std::span<const HelpSection> WindowHelp();
std::span<const HelpSection> PageHelp();

// The help's first line, which says how it closes.
inline constexpr std::string_view kHelpTitle = "Zotlings: the keys (any key closes this)";

}  // namespace zot
