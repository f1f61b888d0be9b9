#include "gfx/keyboard.h"

#include <algorithm>
#include <array>
#include <optional>

#include "gfx/devices.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"

namespace zot {

namespace {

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
  if (!Platform().keyBuffer.Full()) {
    Platform().keyBuffer.PushBack(key);
    CurrentKeySource().KeyTyped(key);
  }
}

void ResetKeyboard() {
  Platform().keyBuffer.Clear();
  Platform().heldScanCode.reset();
}

KeyboardContents CurrentKeyboardContents() {
  return {Platform().keyBuffer.Contents(), Platform().heldScanCode};
}

void RestoreKeyboard(const KeyboardContents& contents) {
  Platform().keyBuffer.Clear();  // the first keys, as many as the Platform().keyBuffer holds
  for (const Keystroke& key : contents.waiting) {
    if (!Platform().keyBuffer.Full()) Platform().keyBuffer.PushBack(key);
  }
  Platform().heldScanCode = contents.heldScanCode;
}

bool KeystrokesWaiting() {
  return Platform().heldScanCode.has_value() || !Platform().keyBuffer.Empty();
}

bool KeyPressed() {
  const KeyboardCall call(false);
  CurrentKeySource().Poll();
  return Platform().heldScanCode.has_value() || !Platform().keyBuffer.Empty();
}

std::uint8_t ReadKey() {
  const KeyboardCall call(true);
  for (;;) {
    if (Platform().heldScanCode) {
      const std::uint8_t scan = *Platform().heldScanCode;
      Platform().heldScanCode.reset();
      return scan;
    }
    CurrentKeySource().Poll();
    if (!Platform().keyBuffer.Empty()) {
      const Keystroke key = Platform().keyBuffer.PopFront();
      if (key.extended) {
        Platform().heldScanCode = key.code;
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
