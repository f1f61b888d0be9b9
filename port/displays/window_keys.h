#pragma once
// The keys that the window keeps for itself: they never reach the program. Each asks the
// session for something, or shows or hides the timeline, the help or the rules panel, which
// are the window's own.
#include <SDL.h>

#include <variant>

#include "port/displays/display_backend.h"

namespace zot {

struct SwitchTimeline {};
struct ShowHelp {};
struct SwitchRulesPanel {};
using WindowKeyAction = std::variant<DisplayRequest, SwitchTimeline, ShowHelp, SwitchRulesPanel>;

struct WindowKey {
  enum class Needs { Nothing, Alt, Shift };  // the modifier the key is the window's with
  SDL_Keycode key;
  Needs needs;
  WindowKeyAction action;
  bool repeats;  // whether a key held down does it again as it repeats
};

// The window's key that the press is, or null for a key for the program.
const WindowKey* WindowKeyOf(const SDL_Keysym& pressed);

}  // namespace zot
