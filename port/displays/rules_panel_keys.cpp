/*
 * Translates key presses into the panel's keys and picks out the typed characters that belong to
 * them. SDL reports a key such as - twice, as a key press and as text, so a character key added to
 * one function needs adding to the other.
 */
#include "port/displays/rules_panel_keys.h"

namespace zot {

std::optional<RulesPanelPress> RulesPanelPressOf(const SDL_Keysym& pressed) {
  // KMOD_SHIFT covers the left and the right Shift.
  const bool shift = (pressed.mod & KMOD_SHIFT) != 0;
  switch (pressed.sym) {
    case SDLK_UP: return RulesPanelPress{RulesPanelKey::Up, false};
    case SDLK_DOWN: return RulesPanelPress{RulesPanelKey::Down, false};
    case SDLK_LEFT: return RulesPanelPress{RulesPanelKey::Less, shift};
    case SDLK_RIGHT: return RulesPanelPress{RulesPanelKey::More, shift};
    // + is typed with Shift on most keyboards: these step by one with or without it.
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return RulesPanelPress{RulesPanelKey::Less, false};
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return RulesPanelPress{RulesPanelKey::More, false};
    case SDLK_PAGEDOWN: return RulesPanelPress{RulesPanelKey::MuchLess, shift};
    case SDLK_PAGEUP: return RulesPanelPress{RulesPanelKey::MuchMore, shift};
    // Shift is dropped here, since Press ignores it for this key.
    case SDLK_DELETE:
    case SDLK_BACKSPACE: return RulesPanelPress{RulesPanelKey::Original, false};
    default: return std::nullopt;
  }
}

bool IsRulesPanelCharacter(char typed) { return typed == '-' || typed == '+' || typed == '='; }

}  // namespace zot
