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
inline void Drawn() {
  MarkScreenChanged();
  for (WatchedArea& area : Platform().watched) ++area.drawings;
}
inline void DrawnAt(int x, int y) {
  MarkScreenChanged();
  for (WatchedArea& area : Platform().watched) {
    if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) {
      ++area.drawings;
    }
  }
}

// Ends the program, as the library does, when no mode is open.
void RequireOpenMode();

inline int ColourMask() { return Platform().graph.screen.colours == 256 ? 0xFF : 0x0F; }
inline int MaxColour() { return Platform().graph.screen.colours - 1; }

// The only writes to the framebuffer go through these two; both ignore points off the screen.
inline void Plot(int x, int y, int colour) {
  GraphicsScreen& s = Platform().graph.screen;
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) {
    s.pixels[static_cast<std::size_t>(y) * s.width + x] =
        static_cast<std::uint8_t>(colour & ColourMask());
  }
}
void HorizontalSpan(int x1, int x2, int y, int colour);

}  // namespace zot::graph_internal
