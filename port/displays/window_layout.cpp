/*
 * Stacks the picture, the timeline when shown and the notices from top to bottom, all of one
 * width, in whole-number arithmetic.
 */
#include "port/displays/window_layout.h"

#include <algorithm>

#include "port/displays/notice_strip.h"
#include "port/displays/timeline_panel.h"

namespace zot {

namespace {
constexpr int kLogicalWidth = 640;  // a 4:3 picture
constexpr int kLogicalHeight = 480;
}  // namespace

WindowLayout LayOutWindow(const WindowSettings& settings, int pictureWidth, int pictureHeight,
                          bool timelineShown) {
  int width = settings.squarePixels ? pictureWidth : kLogicalWidth;
  int height = settings.squarePixels ? pictureHeight : kLogicalHeight;
  WindowLayout layout;
  if (timelineShown) {
    // Rounds up to whole times: a 320-wide picture over a panel of 600 columns would take (600 +
    // 319) / 320 = 2, so 640.
    const int times = std::max(1, (kTimelinePanelWidth + width - 1) / width);
    width *= times;
    height *= times;
    layout.panel = Area{0, height, width, kTimelinePanelHeight * width / kTimelinePanelWidth};
  }
  layout.picture = Area{0, 0, width, height};
  layout.width = width;
  // With the timeline hidden, the panel's height is 0 and the notices follow the picture directly.
  layout.notices =
      Area{0, height + layout.panel.h, width, kNoticeStripHeight * width / kNoticeStripWidth};
  layout.height = height + layout.panel.h + layout.notices.h;
  return layout;
}

// Undoes the panel's scaling; it divides by the panel's width, so the timeline must be laid out.
int PanelColumnAt(const Area& panel, int x) {
  return (x - panel.x) * kTimelinePanelWidth / panel.w;
}

}  // namespace zot
