#pragma once
// The graphics library's state, shared by its mode handling and its drawing operations.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/devices.h"
#include "gfx/graph.h"

namespace zot::graph_internal {

struct UserDriver {
  std::string name;  // as registered; its file is the name in capitals plus ".BGI"
  DetectRoutine detect;
};

struct GraphState : GraphicsLibrarySettings {
  GraphicsScreen screen;
  std::vector<UserDriver> userDrivers;
};

extern GraphState State;

// The areas callers watch and the drawings that may have changed a pixel in each. Kept
// apart from the state, which a reset replaces: a count is never taken back, so that one
// read before a reset never matches one read after it.
struct WatchedArea {
  int left = 0, top = 0, right = -1, bottom = -1;
  std::uint64_t drawings = 0;
};
extern WatchedArea Watched[kWatchedAreas];

// Every drawing ends with one of these two: the first for any drawing, which counts in
// every area, the second for a single pixel, which counts only in the areas it lies in.
inline void Drawn() {
  MarkScreenChanged();
  for (WatchedArea& area : Watched) ++area.drawings;
}
inline void DrawnAt(int x, int y) {
  MarkScreenChanged();
  for (WatchedArea& area : Watched) {
    if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) {
      ++area.drawings;
    }
  }
}

// Ends the program, as the library does, when no mode is open.
void RequireOpenMode();

inline int ColourMask() { return State.screen.colours == 256 ? 0xFF : 0x0F; }
inline int MaxColour() { return State.screen.colours - 1; }

// The only writes to the framebuffer go through these two; both ignore points off the screen.
inline void Plot(int x, int y, int colour) {
  GraphicsScreen& s = State.screen;
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) {
    s.pixels[static_cast<std::size_t>(y) * s.width + x] =
        static_cast<std::uint8_t>(colour & ColourMask());
  }
}
void HorizontalSpan(int x1, int x2, int y, int colour);

}  // namespace zot::graph_internal
