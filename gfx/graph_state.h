#pragma once
// The graphics library's state, shared by its mode handling and its drawing operations.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/graph.h"
#include "gfx/graph_library_state.h"
#include "gfx/platform_world.h"

namespace zot::graph_internal {

// Every drawing ends with one of these two: the first for any drawing, which counts in
// every area, the second for a single pixel, which counts only in the areas it lies in.
// Each helper here takes the world it draws in, which a caller that draws often reaches once.
inline void Drawn(PlatformWorld& world) {
  ++world.ScreenChanges;
  for (WatchedArea& area : world.watched) ++area.drawings;
}
inline void Drawn() { Drawn(Platform()); }
inline void DrawnAt(PlatformWorld& world, int x, int y) {
  ++world.ScreenChanges;
  for (WatchedArea& area : world.watched) {
    if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) {
      ++area.drawings;
    }
  }
}
inline void DrawnAt(int x, int y) { DrawnAt(Platform(), x, y); }

// Ends the program, as the library does, when no mode is open.
inline void RequireOpenMode(const PlatformWorld& world) {
  if (!world.graph.screen.open) ModeNotOpen();
}
inline void RequireOpenMode() { RequireOpenMode(Platform()); }

inline int ColourMask(const PlatformWorld& world) {
  return world.graph.screen.colours == 256 ? 0xFF : 0x0F;
}
inline int ColourMask() { return ColourMask(Platform()); }
inline int MaxColour() { return Platform().graph.screen.colours - 1; }

// The only writes to the framebuffer go through these two; both ignore points off the screen.
inline void Plot(PlatformWorld& world, int x, int y, int colour) {
  GraphicsScreen& s = world.graph.screen;
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) {
    s.pixels[static_cast<std::size_t>(y) * s.width + x] =
        static_cast<std::uint8_t>(colour & ColourMask(world));
  }
}
inline void Plot(int x, int y, int colour) { Plot(Platform(), x, y, colour); }
void HorizontalSpan(int x1, int x2, int y, int colour);

}  // namespace zot::graph_internal
