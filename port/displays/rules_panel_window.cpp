/*
 * Routes the window's events to the rules panel while it is shown and passes the resulting changes
 * to the hand-off. Handle returns true for an event that is used up here and false for one the
 * caller may treat as its own. Changes go out through Ask, and the rules then in force come back
 * through RulesInForce; both mark the overlay to be painted again.
 */
#include "port/displays/rules_panel_window.h"

#include "port/displays/rules_panel_keys.h"
#include "port/displays/sdl_dos_keys.h"

namespace zot {

void RulesPanelWindow::Switch() {
  // While the panel is hidden, Handle takes no mouse events, so the release that ends a drag would
  // be missed and the drag would go on when the panel is shown again.
  panel_.EndDrag();
  overlay_.Show(Shown() ? nullptr : &panel_);
}

void RulesPanelWindow::RulesInForce(const WorldRules& rules) {
  panel_.ShowRulesInForce(rules);
  overlay_.Changed();
}

void RulesPanelWindow::Ask(const std::optional<RuleSetting>& setting) {
  // Marked even without a setting, because a key may have moved only the choice.
  overlay_.Changed();
  if (setting) handOff_.Ask(*setting);
}

bool RulesPanelWindow::Handle(const SDL_Event& event) {
  if (!Shown()) return false;
  switch (event.type) {
    case SDL_KEYDOWN: return Key(event.key);
    case SDL_TEXTINPUT: return Text(event.text);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: return Mouse(event);
    default: return false;
  }
}

bool RulesPanelWindow::Key(const SDL_KeyboardEvent& event) {
  const auto press = RulesPanelPressOf(event.keysym);
  if (!press) return false;
  Ask(panel_.Press(press->key, press->shift));
  return true;
}

// The text of a panel's key goes; the rest of what was typed reaches the program.
bool RulesPanelWindow::Text(SDL_TextInputEvent event) {
  // Filtered in place in the function's own copy of the event: kept never passes typed, so no
  // character is overwritten before it is read. "a+b" becomes "ab".
  char* kept = event.text;
  for (const char* typed = event.text; *typed != '\0'; ++typed) {
    if (!IsRulesPanelCharacter(*typed)) *kept++ = *typed;
  }
  *kept = '\0';
  for (const Keystroke& key : DosKeysOfText(event.text)) handOff_.Typed(key);
  // The remaining characters have been handed over above, so the event is used up even if nothing
  // was removed; false would let the caller type them again.
  return true;
}

bool RulesPanelWindow::Mouse(const SDL_Event& event) {
  const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      const auto at = overlay_.PanelPixelAt(event.button.x, event.button.y);
      // Other buttons do nothing on the panel but are still used up there; a press outside it is
      // left to the caller.
      if (!at || event.button.button != SDL_BUTTON_LEFT) return at.has_value();
      const RulesPanelSpot spot = RulesPanelSpotAt(at->x, at->y);
      if (spot.step != 0) {
        Ask(panel_.Step(spot.row, spot.step * (shift ? 10 : 1)));
      } else {
        // On the headings or the help the row is -1, which BeginDrag ignores.
        panel_.BeginDrag(spot.row, at->x);
        overlay_.Changed();
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (!panel_.Dragging()) return false;
      // Off the panel, the value waits for the pointer to come back.
      if (const auto at = overlay_.PanelPixelAt(event.motion.x, event.motion.y)) {
        Ask(panel_.DragTo(at->x, shift));
      }
      return true;
    }
    case SDL_MOUSEBUTTONUP:
      if (!panel_.Dragging()) return false;
      panel_.EndDrag();
      return true;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // The wheel's place is the pointer's in the window's pixels: in logical ones first.
      float logicalX = 0, logicalY = 0;
      SDL_RenderWindowToLogical(SDL_GetRenderer(SDL_GetWindowFromID(event.wheel.windowID)), x, y,
                                &logicalX, &logicalY);
      const auto at = overlay_.PanelPixelAt(static_cast<int>(logicalX), static_cast<int>(logicalY));
      if (!at) return false;
      // A flipped wheel reports the opposite sign, which is turned back here.
      const int notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      Ask(panel_.Step(RulesPanelSpotAt(at->x, at->y).row, notches * (shift ? 10 : 1)));
      return true;
    }
    default: return false;
  }
}

}  // namespace zot
