#include "gfx/keyboard.h"

#include <algorithm>
#include <array>
#include <optional>

#include "gfx/devices.h"
#include "gfx/runtime.h"

namespace zot {

namespace {
// The BIOS buffer's keystrokes, oldest first: a fixed array rather than a container that
// allocates, as it is made before the program starts, where no shortage of memory could be
// answered.
class KeyBuffer {
 public:
  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ == kKeyBufferRoom; }
  void Clear() { count_ = 0; }
  void PushBack(const Keystroke& key) { keys_[count_++] = key; }  // not when Full
  Keystroke PopFront() {                                          // not when Empty
    const Keystroke first = keys_[0];
    std::copy(keys_.begin() + 1, keys_.begin() + count_, keys_.begin());
    --count_;
    return first;
  }
  std::vector<Keystroke> Contents() const { return {keys_.begin(), keys_.begin() + count_}; }

 private:
  std::array<Keystroke, kKeyBufferRoom> keys_{};
  std::size_t count_ = 0;
};

KeyBuffer buffer;
std::optional<std::uint8_t> heldScanCode;

// A KeyPressed or ReadKey, from its key source's point of view.
class KeyboardCall {
 public:
  explicit KeyboardCall(bool reading) { CurrentKeySource().KeyboardCallBegins(reading); }
  ~KeyboardCall() { CurrentKeySource().KeyboardCallEnds(); }
  KeyboardCall(const KeyboardCall&) = delete;
  KeyboardCall& operator=(const KeyboardCall&) = delete;
};
}  // namespace

void TypeKey(const Keystroke& key) {
  if (!buffer.Full()) {
    buffer.PushBack(key);
    CurrentKeySource().KeyTyped(key);
  }
}

void ResetKeyboard() {
  buffer.Clear();
  heldScanCode.reset();
}

KeyboardContents CurrentKeyboardContents() { return {buffer.Contents(), heldScanCode}; }

void RestoreKeyboard(const KeyboardContents& contents) {
  buffer.Clear();  // the first keys, as many as the buffer holds
  for (const Keystroke& key : contents.waiting) {
    if (!buffer.Full()) buffer.PushBack(key);
  }
  heldScanCode = contents.heldScanCode;
}

bool KeystrokesWaiting() { return heldScanCode.has_value() || !buffer.Empty(); }

bool KeyPressed() {
  const KeyboardCall call(false);
  CurrentKeySource().Poll();
  return heldScanCode.has_value() || !buffer.Empty();
}

std::uint8_t ReadKey() {
  const KeyboardCall call(true);
  for (;;) {
    if (heldScanCode) {
      const std::uint8_t scan = *heldScanCode;
      heldScanCode.reset();
      return scan;
    }
    CurrentKeySource().Poll();
    if (!buffer.Empty()) {
      const Keystroke key = buffer.PopFront();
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
