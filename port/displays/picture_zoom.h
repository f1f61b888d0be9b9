#pragma once
// The part of the world's picture that a display shows: all of it, or a part zoomed in by
// whole steps, and how a point of the display's picture area and a pixel of the world map
// onto each other through it. The world's pixels never change for it.
#include <optional>

#include "port/displays/window_layout.h"

namespace zot {

constexpr int kMostZoom = 8;

struct PictureZoom {
  int zoom = 1;  // 1 to kMostZoom: the picture shows 1 / zoom of the world's width
  int left = 0;  // the world's pixel at the top left corner of what is shown
  int top = 0;
  bool operator==(const PictureZoom&) const = default;
};

struct WorldPixel {
  int x = 0;
  int y = 0;
  bool operator==(const WorldPixel&) const = default;
};

// The world's pixels shown, in a picture of worldWidth x worldHeight: a rectangle inside it.
Area ShownPart(const PictureZoom& zoom, int worldWidth, int worldHeight);
// The world's pixel under a point of the display's picture area showing the part; none
// outside the area.
std::optional<WorldPixel> WorldPixelAt(const Area& picture, const Area& part, int x, int y);
// The point of the picture area at the middle of a world's pixel, in the area's pixels,
// which may fall outside the area when the pixel is not shown.
WorldPixel PointOfWorldPixel(const Area& picture, const Area& part, int x, int y);
// The display's pixels that a world's pixel covers across.
int WorldPixelSize(const Area& picture, const Area& part);

// Zoomed in (steps > 0) or out by whole steps, the world's pixel under x, y of the picture
// area staying under it as far as the edges of the world allow.
PictureZoom ZoomAround(const PictureZoom& zoom, int steps, const Area& picture, int worldWidth,
                       int worldHeight, int x, int y);
// Moved by the display's pixels dx, dy from where a drag began: the world follows the
// pointer, within its edges.
PictureZoom PannedBy(const PictureZoom& from, const Area& picture, int worldWidth, int worldHeight,
                     int dx, int dy);

}  // namespace zot
