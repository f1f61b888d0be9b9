#pragma once
// What the platform reaches but does not own: the device its screens are shown on, where
// its keys come from, and the clock that Delay waits on. Whoever runs the program installs
// its own in the program's world at start; until then the world's platform stands alone:
// nothing is shown, no key ever comes, and Delay sleeps.
#include <cstdint>
#include <string>

#include "gfx/keyboard.h"

namespace zot {

class Display {
 public:
  virtual ~Display() = default;
  // A graphics mode was opened.
  virtual void ModeOpened(int /*width*/, int /*height*/, int /*colours*/) {}
  // A frame of the main loop is about to begin, or has ended.
  virtual void FrameBegins() {}
  virtual void FrameEnded() {}
  // Words for the window's title beside the program's name; nothing without a window.
  virtual void SetCaptionDetail(const std::string& /*detail*/) {}
};

// Types keys into the keyboard buffer with TypeKey.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // A KeyPressed, or a ReadKey when reading is true, begins or ends.
  virtual void KeyboardCallBegins(bool /*reading*/) {}
  virtual void KeyboardCallEnds() {}
  // Types the keys that came in since the last look.
  virtual void Poll() {}
  // A ReadKey found the buffer empty: waits until keys may have come; false when no key
  // can ever come.
  virtual bool AwaitKeys() { return false; }
  // A key went into the buffer.
  virtual void KeyTyped(const Keystroke& /*key*/) {}
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(std::uint16_t milliseconds);
};

// For this thread's world; null puts the platform's own back.
void UseDevices(Display* display, KeySource* keys, Clock* clock);
Display& CurrentDisplay();
KeySource& CurrentKeySource();
Clock& CurrentClock();

inline void SetCaptionDetail(const std::string& detail) {
  CurrentDisplay().SetCaptionDetail(detail);
}

}  // namespace zot
