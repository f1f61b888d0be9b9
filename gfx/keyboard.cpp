#include "gfx/keyboard.h"

#include <algorithm>
#include <array>
#include <optional>

#include "gfx/devices.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"
#include "gfx/wait_path.h"

namespace zot {

namespace {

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
  PlatformWorld& world = Platform();
  if (!world.keyBuffer.Full()) {
    world.keyBuffer.PushBack(key);
    CurrentKeySource().KeyTyped(key);
  }
}

void ResetKeyboard() {
  PlatformWorld& world = Platform();
  world.keyBuffer.Clear();
  world.heldScanCode.reset();
}

KeyboardContents CurrentKeyboardContents() {
  PlatformWorld& world = Platform();
  return {world.keyBuffer.Contents(), world.heldScanCode};
}

void RestoreKeyboard(const KeyboardContents& contents) {
  PlatformWorld& world = Platform();
  world.keyBuffer.Clear();  // the first keys, as many as the world.keyBuffer holds
  for (const Keystroke& key : contents.waiting) {
    if (!world.keyBuffer.Full()) world.keyBuffer.PushBack(key);
  }
  world.heldScanCode = contents.heldScanCode;
}

bool KeystrokesWaiting() {
  PlatformWorld& world = Platform();
  return world.heldScanCode.has_value() || !world.keyBuffer.Empty();
}

ZOT_WAIT_PATH bool KeyPressed() {
  PlatformWorld& world = Platform();
  const KeyboardCall call(false);
  CurrentKeySource().Poll();
  return world.heldScanCode.has_value() || !world.keyBuffer.Empty();
}

ZOT_WAIT_PATH std::uint8_t ReadKey() {
  PlatformWorld& world = Platform();
  const KeyboardCall call(true);
  for (;;) {
    if (world.heldScanCode) {
      const std::uint8_t scan = *world.heldScanCode;
      world.heldScanCode.reset();
      return scan;
    }
    CurrentKeySource().Poll();
    if (!world.keyBuffer.Empty()) {
      const Keystroke key = world.keyBuffer.PopFront();
      if (key.extended) {
        world.heldScanCode = key.code;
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
