#pragma once
// The window's keys of the rules panel: while the panel is shown, these keys change the
// rules and never reach the program; the others go to it as ever. Up and Down choose a rule;
// Left and Right step its value by one, ten with Shift; - and + (either keyboard's, and =,
// the + key without Shift) by one; Page Down and Page Up by a hundred, a thousand with Shift;
// Delete and Backspace put it back to the original's value.
#include <SDL.h>

#include <optional>

#include "port/displays/rules_panel.h"

namespace zot {

struct RulesPanelPress {
  RulesPanelKey key;
  bool shift;  // the bigger step
};

// The panel's key that the press is, or nullopt.
std::optional<RulesPanelPress> RulesPanelPressOf(const SDL_Keysym& pressed);
// Whether a character typed is one of the panel's keys, whose text is kept from the program
// while the panel is shown.
bool IsRulesPanelCharacter(char typed);

}  // namespace zot
