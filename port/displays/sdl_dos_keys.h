#pragma once
// The DOS keys that the window's keys type for the program: the keys without a character
// of their own by SDL's key, the characters from SDL's text, in code page 852.
#include <SDL.h>

#include <optional>
#include <vector>

#include "gfx/keyboard.h"

namespace zot {

std::optional<Keystroke> DosKeyOf(SDL_Keycode key);
std::vector<Keystroke> DosKeysOfText(const char* utf8);

}  // namespace zot
