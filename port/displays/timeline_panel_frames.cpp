#include "port/displays/timeline_panel_frames.h"

#include <algorithm>

#include "port/outputs/chart_scale.h"

namespace zot {

long long TimelineFrameAt(const TimelineView& timeline, int x) {
  if (timeline.lastFrame <= 0) return 0;
  const long long column = std::clamp(x, 0, kTimelinePanelWidth - 1);
  const long long span = kTimelinePanelWidth - 1;
  return std::clamp(ScaledNearest(column, timeline.lastFrame, span), 1LL, timeline.lastFrame);
}

int TimelineColumnOf(const TimelineView& timeline, long long frame) {
  if (timeline.lastFrame <= 0) return 0;
  const long long span = kTimelinePanelWidth - 1;
  const long long kept = std::clamp(frame, 0LL, timeline.lastFrame);
  return static_cast<int>(ScaledNearest(kept, span, timeline.lastFrame));
}

}  // namespace zot
