/*
 * Works out which part of the world a zoomed picture shows and converts between window points and
 * world pixels. ShownPart is the base: it brings any zoom and edge into range, and its result is
 * the part that the conversions take. ZoomAround and PannedBy start from it too, and return a new
 * PictureZoom with its edges kept inside the world.
 */
#include "port/displays/picture_zoom.h"

#include <algorithm>
#include <cmath>

namespace zot {

namespace {
// Whole pixels of the world, at least one, and the left or top edge that keeps them inside.
int Shown(int size, int zoom) { return std::max(1, size / zoom); }
// The inner max keeps clamp's upper bound from falling below 0, which would be undefined.
int Within(int edge, int size, int shown) { return std::clamp(edge, 0, std::max(0, size - shown)); }
}  // namespace

Area ShownPart(const PictureZoom& zoom, int worldWidth, int worldHeight) {
  const int times = std::clamp(zoom.zoom, 1, kMostZoom);
  const int w = Shown(worldWidth, times);
  const int h = Shown(worldHeight, times);
  return Area{Within(zoom.left, worldWidth, w), Within(zoom.top, worldHeight, h), w, h};
}

std::optional<WorldPixel> WorldPixelAt(const Area& picture, const Area& part, int x, int y) {
  if (!picture.Holds(x, y) || part.w < 1 || part.h < 1) return std::nullopt;
  // Multiplies before dividing, in long long so that it cannot overflow. With 320 world pixels
  // over 960, points 3 to 5 all give pixel 1.
  const long long dx = static_cast<long long>(x - picture.x) * part.w / picture.w;
  const long long dy = static_cast<long long>(y - picture.y) * part.h / picture.h;
  return WorldPixel{part.x + static_cast<int>(dx), part.y + static_cast<int>(dy)};
}

WorldPixel PointOfWorldPixel(const Area& picture, const Area& part, int x, int y) {
  // Aims at the pixel's middle, hence twice the offset plus one over twice the width: pixel 1 of
  // 320 over 960 gives 3 * 960 / 640 = 4, which WorldPixelAt turns back into 1.
  const long long dx = (2LL * (x - part.x) + 1) * picture.w / (2LL * std::max(part.w, 1));
  const long long dy = (2LL * (y - part.y) + 1) * picture.h / (2LL * std::max(part.h, 1));
  return WorldPixel{picture.x + static_cast<int>(dx), picture.y + static_cast<int>(dy)};
}

int WorldPixelSize(const Area& picture, const Area& part) {
  return std::max(1, picture.w / std::max(part.w, 1));
}

PictureZoom ZoomAround(const PictureZoom& zoom, int steps, const Area& picture, int worldWidth,
                       int worldHeight, int x, int y) {
  const Area part = ShownPart(zoom, worldWidth, worldHeight);
  PictureZoom zoomed;
  // The old zoom is clamped before the steps are added, so one out of range does not swallow them.
  zoomed.zoom = std::clamp(std::clamp(zoom.zoom, 1, kMostZoom) + steps, 1, kMostZoom);
  if (picture.w < 1 || picture.h < 1) return zoomed;
  // The point of the world under x, y, in fractions of its pixels, stays under it.
  const double fx = std::clamp((x - picture.x) / static_cast<double>(picture.w), 0.0, 1.0);
  const double fy = std::clamp((y - picture.y) / static_cast<double>(picture.h), 0.0, 1.0);
  const double worldX = part.x + fx * part.w;
  const double worldY = part.y + fy * part.h;
  const int w = Shown(worldWidth, zoomed.zoom);
  const int h = Shown(worldHeight, zoomed.zoom);
  // From zoom 1 to 2 in a world 640 wide, with the pointer at three quarters: worldX is 480, 320
  // pixels show, and the left edge becomes 480 - 240 = 240. At the world's edge Within wins, and
  // the point may shift.
  zoomed.left = Within(static_cast<int>(std::lround(worldX - fx * w)), worldWidth, w);
  zoomed.top = Within(static_cast<int>(std::lround(worldY - fy * h)), worldHeight, h);
  return zoomed;
}

// The distance dx, dy is counted from the place where the zoom was from, in window pixels.
PictureZoom PannedBy(const PictureZoom& from, const Area& picture, int worldWidth, int worldHeight,
                     int dx, int dy) {
  const Area part = ShownPart(from, worldWidth, worldHeight);
  if (picture.w < 1 || picture.h < 1) return from;
  PictureZoom panned = from;
  const auto moved = [](int d, int shown, int size) {
    return static_cast<int>(std::lround(static_cast<double>(d) * shown / size));
  };
  // Subtracted, because the world follows the pointer: a drag of 30 to the right, with 320 pixels
  // over 960, moves the left edge back by 10.
  panned.left = Within(part.x - moved(dx, part.w, picture.w), worldWidth, part.w);
  panned.top = Within(part.y - moved(dy, part.h, picture.h), worldHeight, part.h);
  return panned;
}

}  // namespace zot
