#pragma once
// The display backends: the real window or none at all (headless), chosen once at start.
// The run's devices call into the backend so that the window stays alive, shows the
// screen and delivers its keys.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace zot {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // Runs the program and gives its exit code. Called on the main thread; a window keeps
  // that thread for itself and runs the program on a thread of its own.
  virtual int Run(const std::function<int()>& program) { return program(); }
  // Takes waiting window events and shows the screen when the display is due. Cheap
  // enough to be called at every KeyPressed.
  virtual void Poll() = 0;
  // Sleeps until a window event delivered a key; false when no key can ever come.
  virtual bool WaitForKey() = 0;
  // Sleeps until the deadline without burning the processor, keeping the window alive.
  virtual void SleepUntil(std::chrono::steady_clock::time_point deadline) = 0;
  // Words for the window's title beside the program's name; nothing without a window.
  virtual void SetCaptionDetail(const std::string& /*detail*/) {}
  // A short notice for the user, shown in the window's title for a moment.
  virtual void ShowNotice(const std::string& /*notice*/) {}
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

void UseDisplayBackend(std::unique_ptr<DisplayBackend> backend);
DisplayBackend& CurrentDisplayBackend();

}  // namespace zot
