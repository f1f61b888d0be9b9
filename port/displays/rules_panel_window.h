#pragma once
// The rules panel's part of the window's main thread: F7 shows and hides it; while it is
// shown, its keys (rules_panel_keys.h) and the mouse on it change the rules, asked of the
// session through the hand-off, and never reach the program.
#include <SDL.h>

#include "port/displays/rules_panel.h"
#include "port/displays/rules_panel_overlay.h"
#include "port/displays/window_hand_off.h"

namespace zot {

class RulesPanelWindow {
 public:
  RulesPanelWindow(WindowHandOff& handOff, RulesPanelOverlay& overlay)
      : handOff_(handOff), overlay_(overlay) {}

  void Switch();
  bool Shown() const { return overlay_.Shown(); }
  // Whether the event was the panel's: then it goes nowhere else, and the window is to be
  // drawn again.
  bool Handle(const SDL_Event& event);
  void RulesInForce(const WorldRules& rules);

 private:
  bool Key(const SDL_KeyboardEvent& event);
  bool Text(SDL_TextInputEvent event);
  bool Mouse(const SDL_Event& event);
  void Ask(const std::optional<RuleSetting>& setting);

  WindowHandOff& handOff_;
  RulesPanelOverlay& overlay_;
  RulesPanel panel_;
};

}  // namespace zot
