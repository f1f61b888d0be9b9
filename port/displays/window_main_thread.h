#pragma once
// The window's main thread, which owns the window, as SDL asks: it takes the window's
// events, hands the keys typed and what the user asked for over to the program's thread,
// and draws the pictures that thread hands it, until the program has ended.
#include <SDL.h>

#include <optional>
#include <string>

#include "port/displays/display_backend.h"
#include "port/displays/sdl_window.h"
#include "port/displays/timeline_drag.h"
#include "port/displays/window_hand_off.h"
#include "port/displays/window_inspector.h"
#include "port/displays/window_layout.h"
#include "port/outputs/screen_picture.h"

namespace zot {

// Wakes the main thread from its wait for events.
void WakeMainThread();

class WindowMainThread {
 public:
  WindowMainThread(WindowHandOff& handOff, const WindowSettings& settings)
      : handOff_(handOff), settings_(settings) {}

  bool Open(std::string& error) { return window_.Open(settings_.fullscreen, error); }
  void ShowUntilStopped();

 private:
  void Handle(const SDL_Event& event);
  void KeyDown(const SDL_KeyboardEvent& event);
  void SwitchTimeline();
  // The frame under x on the timeline, 0 where none is kept.
  long long FrameUnder(int x) const;
  void GoTo(std::optional<long long> frame);
  void Apply(const WindowSettings& settings);
  void Draw();

  WindowHandOff& handOff_;
  WindowSettings settings_;
  SdlWindow window_;
  ScreenPicture shown_;
  TimelineView timeline_;
  WindowLayout layout_;
  bool exposed_ = true;  // to be drawn again, whether or not anything new came
  TimelineDrag drag_;
  WindowInspector inspector_{handOff_};  // after window_: its texture goes before the renderer
};

}  // namespace zot
