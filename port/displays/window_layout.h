#pragma once
// Where the window draws, in its logical pixels, which the renderer scales to the window: a
// 4:3 picture, or the screen's own shape with square pixels, and the timeline under it as
// wide as the picture; with the timeline, the picture is drawn a whole number of times its
// size, at least as wide as the panel. The line of notices lies under all of it, as wide.
#include "port/displays/display_backend.h"

namespace zot {

struct Area {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct WindowLayout {
  int width = 0;  // the logical size of all that is drawn
  int height = 0;
  Area picture;
  Area panel;  // empty when the timeline is hidden
  Area notices;
  Area inspector;  // beside the picture; empty when the inspector's panel is hidden
};

// For a screen picture of pictureWidth x pictureHeight pixels.
WindowLayout LayOutWindow(const WindowSettings& settings, int pictureWidth, int pictureHeight,
                          bool timelineShown);

// The timeline panel's column under x.
int PanelColumnAt(const Area& panel, int x);

}  // namespace zot
