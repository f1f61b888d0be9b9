#pragma once
// The window's inspector, on its main thread: a click on or near a Zotling asks the session
// to select it, Tab for the next one near the pointer, Ctrl+Up and Ctrl+Down for the
// selected one's parent and eldest living child, a right click to let it go; the wheel (or
// a pinch) zooms the picture around the pointer, a drag pans it, Ctrl+Home shows it whole.
// It draws the ring over the scaled picture and the panel beside it: the world's pixels
// never change for it, and nothing of it reaches the program.
#include <SDL.h>

#include <optional>
#include <vector>

#include "port/displays/inspector_view.h"
#include "port/displays/picture_zoom.h"
#include "port/displays/window_hand_off.h"
#include "port/displays/window_layout.h"
#include "port/outputs/screen_picture.h"

namespace zot {

class WindowInspector {
 public:
  explicit WindowInspector(WindowHandOff& handOff) : handOff_(handOff) {}
  WindowInspector(const WindowInspector&) = delete;
  WindowInspector& operator=(const WindowInspector&) = delete;
  ~WindowInspector();

  // The picture shown, and where it is drawn, for the events that follow.
  void Showing(const ScreenPicture& picture, const WindowLayout& layout);
  // Each gives whether the window is to be drawn again. Mouse events come in the window's
  // logical pixels.
  bool Press(const SDL_MouseButtonEvent& event);
  bool Move(const SDL_MouseMotionEvent& event);
  bool Release(const SDL_MouseButtonEvent& event);
  bool Wheel(const SDL_MouseWheelEvent& event);
  bool Pinch(const SDL_MultiGestureEvent& event);
  // Whether the key was the inspector's: then it never reaches the program.
  bool Key(const SDL_KeyboardEvent& event);
  // The session's newest view of the selected Zotling.
  void Take(const InspectionView& view) { view_ = view; }

  bool PanelShown() const { return graphics_ && view_.number != 0; }
  // The part of the world's picture to draw into the picture's area.
  Area ShownPart() const;
  // Over the picture drawn: the ring, and the panel when the layout has room for it.
  void DrawOver(SDL_Renderer* renderer, const ScreenPicture& picture, const WindowLayout& layout);

 private:
  std::optional<WorldPixel> WorldPixelUnder(int x, int y) const;
  void Ask(InspectorAsk ask) { handOff_.Ask(ask); }
  void DrawRing(SDL_Renderer* renderer, const WindowLayout& layout) const;
  void DrawPanel(SDL_Renderer* renderer, const ScreenPicture& picture, const Area& area);

  WindowHandOff& handOff_;
  InspectionView view_;
  bool graphics_ = false;  // a world's picture is shown, not the text screen
  int worldWidth_ = 0;
  int worldHeight_ = 0;
  Area picture_;  // where the picture is drawn
  PictureZoom zoom_;
  int pointerX_ = -1;  // the last place of the pointer, in logical pixels
  int pointerY_ = -1;
  // A press on the picture: a click when let go where it began, a drag otherwise.
  bool pressed_ = false;
  bool dragged_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
  PictureZoom pressZoom_;
  float pinch_ = 0;  // the pinch's change not yet made a step of
  SDL_Texture* panelTexture_ = nullptr;
  std::vector<std::uint32_t> panelPixels_;
};

}  // namespace zot
