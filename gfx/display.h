#pragma once
// The display backend: the real window or none at all (headless). Chosen once at start;
// the keyboard and Delay call into it so that the window stays alive and shows the screen.
#include <chrono>
#include <memory>
#include <string>

namespace zot {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // Takes waiting window events and shows the screen when the display is due. Cheap
  // enough to be called at every KeyPressed.
  virtual void Poll() = 0;
  // Sleeps until a window event delivered a key; false when no key can ever come.
  virtual bool WaitForKey() = 0;
  // Sleeps until the deadline without burning the processor, keeping the window alive.
  virtual void SleepUntil(std::chrono::steady_clock::time_point deadline) = 0;
  // Words for the window's title beside the program's name; nothing without a window.
  virtual void SetCaptionDetail(const std::string& /*detail*/) {}
};

// How the window shows the screen; each can also be switched with a key in the window.
struct WindowSettings {
  bool squarePixels = false;  // otherwise a 4:3 picture, as the original was shown
  bool integerScale = false;
  bool fullscreen = false;
};

// The window, or null with the reason in error when none can be opened.
std::unique_ptr<DisplayBackend> MakeWindowDisplay(const WindowSettings& settings,
                                                  std::string& error);
std::unique_ptr<DisplayBackend> MakeHeadlessDisplay();

void UseDisplay(std::unique_ptr<DisplayBackend> display);
DisplayBackend& CurrentDisplay();
inline void SetCaptionDetail(const std::string& detail) { CurrentDisplay().SetCaptionDetail(detail); }

// Set by every change to what the screen shows; the window clears the first when it
// hands a picture over, a recording the second when it takes one.
inline bool ScreenChanged = true;
inline bool ScreenChangedSinceRecorded = true;
inline void MarkScreenChanged() { ScreenChanged = ScreenChangedSinceRecorded = true; }

}  // namespace zot
