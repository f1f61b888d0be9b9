/*
 * Turns mouse, wheel, pinch and key events into either a change of zoom_, which the window redraws
 * at once, or a request through the hand-off, whose answer comes back later by Take. Showing has
 * to run before the events it serves, because they are measured against the picture's area and
 * size that it stored. The zoom stays on this side: ShownPart gives the part of the world to draw,
 * and the ring is placed through that same part, so the two agree.
 */
#include "port/displays/window_inspector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "port/displays/inspector_panel.h"

namespace zot {

namespace {
using Kind = InspectorAsk::Kind;
// A press that moves no farther than this is a click; farther, it drags.
constexpr int kClickSlack = 3;
// How near to the pointer a Zotling is picked, in the window's logical pixels.
constexpr int kPickReach = 8;
// The pinch's change of distance (of the touch surface's size) that makes a step.
constexpr float kPinchStep = 0.04f;
// In logical pixels, before half the drawn size of a world pixel is added.
constexpr int kRingRadius = 6;

SDL_Rect RectOf(const Area& area) { return SDL_Rect{area.x, area.y, area.w, area.h}; }

// The colour is 0xRRGGBB: each cast keeps the lowest eight bits after the shift.
void SetColour(SDL_Renderer* renderer, std::uint32_t rgb) {
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                         static_cast<Uint8>(rgb), 255);
}

void Circle(SDL_Renderer* renderer, int cx, int cy, int radius) {
  std::vector<SDL_Point> points;
  // Eight points for each pixel of radius lie about 0.8 pixels apart (2 * pi / 8), so the outline
  // has no gaps: radius 6 gives 48 points. Small circles get at least 16.
  const int steps = std::max(16, radius * 8);
  for (int i = 0; i < steps; ++i) {
    const double angle = 2 * M_PI * i / steps;
    points.push_back({cx + static_cast<int>(std::lround(radius * std::cos(angle))),
                      cy + static_cast<int>(std::lround(radius * std::sin(angle)))});
  }
  SDL_RenderDrawPoints(renderer, points.data(), static_cast<int>(points.size()));
}
}  // namespace

WindowInspector::~WindowInspector() {
  // SDL frees a renderer's textures along with it, so this must run while the renderer still
  // exists.
  if (panelTexture_ != nullptr) SDL_DestroyTexture(panelTexture_);
}

void WindowInspector::Showing(const ScreenPicture& picture, const WindowLayout& layout) {
  graphics_ = picture.graphics;
  // A zoom belongs to one picture size, so it is dropped when the size changes; a picture of the
  // same size keeps it.
  if (picture.width != worldWidth_ || picture.height != worldHeight_) zoom_ = {};  // a new mode
  worldWidth_ = picture.width;
  worldHeight_ = picture.height;
  picture_ = layout.picture;
}

Area WindowInspector::ShownPart() const {
  // The text screen is shown whole, while zoom_ is left as it is.
  if (!graphics_) return Area{0, 0, worldWidth_, worldHeight_};
  return zot::ShownPart(zoom_, worldWidth_, worldHeight_);
}

std::optional<WorldPixel> WindowInspector::WorldPixelUnder(int x, int y) const {
  if (!graphics_) return std::nullopt;
  return WorldPixelAt(picture_, ShownPart(), x, y);
}

// Gives false on every path, since a press alone changes nothing drawn: a right click only sends a
// request, and a left one only notes where a click or drag begins.
bool WindowInspector::Press(const SDL_MouseButtonEvent& event) {
  pointerX_ = event.x;
  pointerY_ = event.y;
  if (!graphics_ || !picture_.Holds(event.x, event.y)) return false;
  if (event.button == SDL_BUTTON_RIGHT) {
    Ask({Kind::Clear});
    return false;
  }
  if (event.button != SDL_BUTTON_LEFT) return false;
  pressed_ = true;
  dragged_ = false;
  pressX_ = event.x;
  pressY_ = event.y;
  // Move pans from this zoom by the whole distance since the press, so rounding does not add up
  // from one motion to the next.
  pressZoom_ = zoom_;
  return false;
}

bool WindowInspector::Move(const SDL_MouseMotionEvent& event) {
  pointerX_ = event.x;
  pointerY_ = event.y;
  if (!pressed_) return false;
  const int dx = event.x - pressX_;
  const int dy = event.y - pressY_;
  // Stays set until the next press, so a drag that comes back to its start is no click. 3 pixels
  // on either axis are still a click, 4 are a drag.
  if (std::abs(dx) > kClickSlack || std::abs(dy) > kClickSlack) dragged_ = true;
  if (!dragged_) return false;
  const PictureZoom panned = PannedBy(pressZoom_, picture_, worldWidth_, worldHeight_, dx, dy);
  if (panned == zoom_) return false;
  zoom_ = panned;
  return true;
}

bool WindowInspector::Release(const SDL_MouseButtonEvent& event) {
  if (event.button != SDL_BUTTON_LEFT || !pressed_) return false;
  pressed_ = false;
  if (dragged_) return false;
  // Picks where the button went down, not where it came up, as the two may differ by the slack.
  if (const auto pixel = WorldPixelUnder(pressX_, pressY_)) {
    const Area part = ShownPart();
    // Turns the reach from logical into world pixels, rounded up: a part 320 wide in an area 640
    // wide gives (2560 + 639) / 640 = 4. Zoomed in to 80 it would be 1, so at least 2 is kept.
    const int reach = std::max(2, (kPickReach * part.w + picture_.w - 1) / std::max(picture_.w, 1));
    Ask({Kind::PickAt, pixel->x, pixel->y, reach});
  }
  return false;
}

bool WindowInspector::Wheel(const SDL_MouseWheelEvent& event) {
  if (!graphics_ || event.y == 0 || !picture_.Holds(pointerX_, pointerY_)) return false;
  // A flipped wheel reports its direction reversed; turning it back gives the zoom the same sign
  // of steps on either setting.
  const int steps = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
  const PictureZoom zoomed =
      ZoomAround(zoom_, steps, picture_, worldWidth_, worldHeight_, pointerX_, pointerY_);
  if (zoomed == zoom_) return false;
  zoom_ = zoomed;
  return true;
}

bool WindowInspector::Pinch(const SDL_MultiGestureEvent& event) {
  if (!graphics_) return false;
  pinch_ += event.dDist;
  // The cast cuts toward zero and the rest is carried over, for pinching in and out alike: two
  // changes of 0.03 make 0.06, which is one step with 0.02 left.
  const int steps = static_cast<int>(pinch_ / kPinchStep);
  if (steps == 0) return false;
  pinch_ -= static_cast<float>(steps) * kPinchStep;
  // Around the pointer when it is over the picture, else around the middle.
  const bool over = picture_.Holds(pointerX_, pointerY_);
  const int x = over ? pointerX_ : picture_.x + picture_.w / 2;
  const int y = over ? pointerY_ : picture_.y + picture_.h / 2;
  const PictureZoom zoomed = ZoomAround(zoom_, steps, picture_, worldWidth_, worldHeight_, x, y);
  if (zoomed == zoom_) return false;
  zoom_ = zoomed;
  return true;
}

bool WindowInspector::Key(const SDL_KeyboardEvent& event) {
  const bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
  // Number 0 means that nothing is selected.
  const bool selected = view_.number != 0 && graphics_;
  switch (event.keysym.sym) {
    case SDLK_HOME:
      // Without Ctrl, Home is left to the program.
      if (!ctrl) return false;
      zoom_ = {};
      return true;
    case SDLK_TAB: {
      // Tab is the program's key while nothing is selected.
      if (!selected || ctrl) return false;
      auto pixel = WorldPixelUnder(pointerX_, pointerY_);
      // With the pointer off the picture, the search starts from the selected one's own place.
      if (!pixel) pixel = WorldPixel{view_.look.x, view_.look.y};
      Ask({Kind::NextNear, pixel->x, pixel->y});
      return true;
    }
    case SDLK_UP:
      if (!ctrl || !selected) return false;
      Ask({Kind::Parent});
      return true;
    case SDLK_DOWN:
      if (!ctrl || !selected) return false;
      Ask({Kind::EldestChild});
      return true;
    default: return false;
  }
}

void WindowInspector::DrawOver(SDL_Renderer* renderer, const ScreenPicture& picture,
                               const WindowLayout& layout) {
  if (!PanelShown()) return;
  if (view_.alive) DrawRing(renderer, layout);
  if (layout.inspector.w > 0) DrawPanel(renderer, picture, layout.inspector);
}

void WindowInspector::DrawRing(SDL_Renderer* renderer, const WindowLayout& layout) const {
  const Area part = ShownPart();
  const WorldPixel at = PointOfWorldPixel(layout.picture, part, view_.look.x, view_.look.y);
  // Grows with the zoom, so the ring still surrounds the world pixel when that is drawn large.
  const int radius = kRingRadius + WorldPixelSize(layout.picture, part) / 2;
  // Keeps a ring near the edge from spilling over the panels; the clip is lifted at the end, or
  // later drawing would be cut to the picture too.
  const SDL_Rect clip = RectOf(layout.picture);
  SDL_RenderSetClipRect(renderer, &clip);
  SetColour(renderer, inspector_colours::kRingShade);
  // The shade goes one pixel outside and one inside, so the ring has an edge on both sides.
  Circle(renderer, at.x, at.y, radius + 1);
  Circle(renderer, at.x, at.y, radius - 1);
  SetColour(renderer, inspector_colours::kRing);
  Circle(renderer, at.x, at.y, radius);
  SDL_RenderSetClipRect(renderer, nullptr);
}

void WindowInspector::DrawPanel(SDL_Renderer* renderer, const ScreenPicture& picture,
                                const Area& area) {
  // Made at the first drawing and kept for later ones; if that fails, the panel is left out this
  // time and the next drawing tries again.
  if (panelTexture_ == nullptr) {
    panelTexture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      kInspectorPanelWidth, kInspectorPanelHeight);
    if (panelTexture_ == nullptr) return;
  }
  DrawInspectorPanel(view_, picture, panelPixels_);
  // The last argument is the length of a row in bytes, at four bytes a pixel.
  SDL_UpdateTexture(panelTexture_, nullptr, panelPixels_.data(), kInspectorPanelWidth * 4);
  const SDL_Rect rect = RectOf(area);
  SDL_RenderCopy(renderer, panelTexture_, nullptr, &rect);
}

}  // namespace zot
