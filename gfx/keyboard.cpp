/*
 * Queues keystrokes between the current key source, which adds them through TypeKey, and the
 * program, which takes them through ReadKey. The queue and the held scan code are the whole state
 * that is saved and restored here.
 */
#include "gfx/keyboard.h"

#include <deque>
#include <optional>

#include "gfx/devices.h"
#include "gfx/runtime.h"

namespace zot {

namespace {
std::deque<Keystroke> buffer;
std::optional<std::uint8_t> heldScanCode;

// A KeyPressed or ReadKey, from its key source's point of view.
class KeyboardCall {
 public:
  explicit KeyboardCall(bool reading) { CurrentKeySource().KeyboardCallBegins(reading); }
  // Being a destructor, this also tells the source of the end when Halt throws out of ReadKey.
  ~KeyboardCall() { CurrentKeySource().KeyboardCallEnds(); }
  KeyboardCall(const KeyboardCall&) = delete;
  KeyboardCall& operator=(const KeyboardCall&) = delete;
};
}  // namespace

void TypeKey(const Keystroke& key) {
  // The source hears KeyTyped only for a key that was kept.
  if (buffer.size() < kKeyBufferRoom) {
    buffer.push_back(key);
    CurrentKeySource().KeyTyped(key);
  }
}

void ResetKeyboard() {
  buffer.clear();
  heldScanCode.reset();
}

KeyboardContents CurrentKeyboardContents() {
  return {{buffer.begin(), buffer.end()}, heldScanCode};
}

void RestoreKeyboard(const KeyboardContents& contents) {
  buffer.assign(contents.waiting.begin(), contents.waiting.end());
  if (buffer.size() > kKeyBufferRoom) {
    buffer.resize(kKeyBufferRoom);
  }
  heldScanCode = contents.heldScanCode;
}

bool KeyPressed() {
  const KeyboardCall call(false);
  CurrentKeySource().Poll();
  return heldScanCode.has_value() || !buffer.empty();
}

std::uint8_t ReadKey() {
  const KeyboardCall call(true);
  for (;;) {
    // The second half of an extended key goes out before any polling, so nothing comes between the
    // 0 and its code.
    if (heldScanCode) {
      const std::uint8_t scan = *heldScanCode;
      heldScanCode.reset();
      return scan;
    }
    CurrentKeySource().Poll();
    if (!buffer.empty()) {
      const Keystroke key = buffer.front();
      buffer.pop_front();
      if (key.extended) {
        heldScanCode = key.code;
        return 0;
      }
      return key.code;
    }
    if (!CurrentKeySource().AwaitKeys()) {
      Halt(0);  // no key will ever come
    }
  }
}

}  // namespace zot
