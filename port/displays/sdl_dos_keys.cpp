/*
 * Turns SDL's key codes and typed UTF-8 text into the program's keystrokes. DosKeyOf gives none
 * for letters and other keys outside its list, whose characters come through DosKeysOfText
 * instead.
 */
#include "port/displays/sdl_dos_keys.h"

#include <cstdint>

#include "gfx/codepage852.h"
#include "gfx/dos_keys.h"

namespace zot {

std::optional<Keystroke> DosKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return dos_keys::kEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return dos_keys::kEnter;
    case SDLK_TAB: return dos_keys::kTab;
    case SDLK_BACKSPACE: return dos_keys::kBackspace;
    case SDLK_LEFT: return dos_keys::kLeft;
    case SDLK_RIGHT: return dos_keys::kRight;
    case SDLK_UP: return dos_keys::kUp;
    case SDLK_DOWN: return dos_keys::kDown;
    case SDLK_HOME: return dos_keys::kHome;
    case SDLK_END: return dos_keys::kEnd;
    case SDLK_PAGEUP: return dos_keys::kPageUp;
    case SDLK_PAGEDOWN: return dos_keys::kPageDown;
    case SDLK_INSERT: return dos_keys::kInsert;
    case SDLK_DELETE: return dos_keys::kDelete;
    default: break;
  }
  // SDL numbers F1 to F10 one after another, as the PC does.
  static_assert(SDLK_F10 - SDLK_F1 + 1 == dos_keys::kFunctionKeys);
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    // F1 gives 1 and F10 gives 10; F11 and F12 are outside the range and give none.
    return dos_keys::FunctionKey(1 + static_cast<int>(key - SDLK_F1));
  }
  return std::nullopt;
}

std::vector<Keystroke> DosKeysOfText(const char* utf8) {
  std::vector<Keystroke> keys;
  for (char c : Cp852(utf8)) {
    // Where char is signed, characters from 0x80 up are negative; the cast makes 0x82 the code
    // 130.
    keys.push_back(Keystroke{false, static_cast<std::uint8_t>(c)});
  }
  return keys;
}

}  // namespace zot
