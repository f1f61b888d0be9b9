#pragma once
// The graphics library's state, shared by its mode handling and its drawing operations.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/graph.h"

namespace zot::graph_internal {

struct UserDriver {
  std::string name;  // as registered; its file is the name in capitals plus ".BGI"
  DetectRoutine detect;
};

struct GraphState {
  GraphicsScreen screen;
  int colour = 0;
  int lineStyle = SolidLn;
  std::uint16_t linePattern = 0xFFFF;
  int lineThickness = NormWidth;
  TextSettingsType text;
  int result = grOk;
  std::string driverFileName;  // the file of the last driver load, for the error texts
  std::vector<UserDriver> userDrivers;
};

extern GraphState State;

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
