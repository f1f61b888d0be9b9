#pragma once
// The keyboard: a bounded buffer of keystrokes, read as key codes. An extended key gives
// 0 and then, at the next ReadKey, its scan code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zot {

struct Keystroke {
  bool extended = false;
  std::uint8_t code = 0;  // the character code, or the scan code of an extended key
  bool operator==(const Keystroke&) const = default;
};

// The BIOS buffer holds 15 keystrokes; keys typed beyond that are dropped.
constexpr std::size_t kKeyBufferRoom = 15;

bool KeyPressed();
std::uint8_t ReadKey();

// The key source's side: a key typed into the buffer.
void TypeKey(const Keystroke& key);
// Whether a keystroke waits in the buffer or a scan code is held back; not a keyboard call.
bool KeystrokesWaiting();
// Empties the buffer and forgets a scan code held back.
void ResetKeyboard();

// What the keyboard holds, to keep a run and carry it on later.
struct KeyboardContents {
  std::vector<Keystroke> waiting;  // in the order they will be read
  std::optional<std::uint8_t> heldScanCode;
  bool operator==(const KeyboardContents&) const = default;
};
KeyboardContents CurrentKeyboardContents();
void RestoreKeyboard(const KeyboardContents& contents);

}  // namespace zot
