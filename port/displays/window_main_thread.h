#pragma once
// The window's main thread, which owns the window, as SDL asks: it takes the window's
// events, hands the keys typed and what the user asked for over to the program's thread,
// and draws the pictures that thread hands it, until the program has ended.
#include <SDL.h>

#include <optional>
#include <string>

#include "port/displays/display_backend.h"
#include "port/displays/rules_panel_window.h"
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
  // The help over the picture: any key or click closes it, and none of it reaches the
  // program or the timeline.
  bool TakenByHelp(const SDL_Event& event);
  void SetHelpShown(bool shown);
  void ShowRuleChangeTipAt(int x, int y);
  // The frame under x on the timeline, 0 where none is kept.
  long long FrameUnder(int x) const;
  void GoTo(std::optional<long long> frame);
  void Point(std::optional<int> column);
  void Apply(const WindowSettings& settings);
  void Draw();

  WindowHandOff& handOff_;
  WindowSettings settings_;
  SdlWindow window_;
  ScreenPicture shown_;
  TimelineView timeline_;
  WindowLayout layout_;
  std::optional<int> pointer_;  // the panel's column under the pointer
  bool exposed_ = true;         // to be drawn again, whether or not anything new came
  TimelineDrag drag_;
  bool helpShown_ = false;
  std::optional<SDL_Scancode> helpClosedBy_;  // held: the text it types goes nowhere
  RulesPanelWindow rulesPanel_{handOff_, window_.rulesOverlay()};
  WindowInspector inspector_{handOff_};  // after window_: its texture goes before the renderer
};

}  // namespace zot
