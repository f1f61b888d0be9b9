/*
 * Looks a key press up in a fixed table of the window's own keys, giving the entry that says what
 * to do and whether holding the key repeats it.
 */
#include "port/displays/window_keys.h"

namespace zot {

namespace {
using Needs = WindowKey::Needs;

// The first that matches counts: Shift+F11 before F11.
const WindowKey kWindowKeys[] = {
    {SDLK_F1, Needs::Nothing, ShowHelp{}, false},
    {SDLK_F2, Needs::Nothing, SwitchTimeline{}, false},
    {SDLK_F7, Needs::Nothing, SwitchRulesPanel{}, false},
    {SDLK_RETURN, Needs::Alt, DisplayRequest::Fullscreen, true},
    {SDLK_KP_ENTER, Needs::Alt, DisplayRequest::Fullscreen, true},
    {SDLK_F11, Needs::Shift, DisplayRequest::IntegerScale, true},
    {SDLK_F11, Needs::Nothing, DisplayRequest::SquarePixels, true},
    {SDLK_F12, Needs::Nothing, DisplayRequest::Screenshot, true},
    {SDLK_F5, Needs::Nothing, DisplayRequest::SaveState, true},
    {SDLK_F9, Needs::Nothing, DisplayRequest::LoadState, true},
    {SDLK_F3, Needs::Nothing, DisplayRequest::Back, true},  // held, it goes on back
    {SDLK_F4, Needs::Nothing, DisplayRequest::Forward, true},
    {SDLK_F6, Needs::Nothing, DisplayRequest::PlayOn, true},
};

// Asks only that the needed modifier is down, left or right; others are ignored, so Ctrl+F5 still
// counts as F5.
bool Holds(const SDL_Keysym& pressed, Needs needs) {
  switch (needs) {
    case Needs::Nothing: return true;
    case Needs::Alt: return (pressed.mod & KMOD_ALT) != 0;
    case Needs::Shift: return (pressed.mod & KMOD_SHIFT) != 0;
  }
  return false;
}
}  // namespace

// The result points into the static table, so it stays valid and must not be freed. Return without
// Alt matches no entry and gives null, which leaves it to the program.
const WindowKey* WindowKeyOf(const SDL_Keysym& pressed) {
  for (const WindowKey& key : kWindowKeys) {
    if (key.key == pressed.sym && Holds(pressed, key.needs)) return &key;
  }
  return nullptr;
}

}  // namespace zot
