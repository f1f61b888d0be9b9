#pragma once
// The timeline's columns: frames 1 to lastFrame spread evenly over them, frame f in column
// (f - 1) * columns / lastFrame. Column c holds the frames after FramesBefore(c) up to
// FramesBefore(c + 1): with fewer frames than columns, some hold none. The session reduces
// the history's figures to them, and the window's panel and the page draw them by it.
#include <cstddef>

#include "port/outputs/chart_scale.h"

namespace zot {

// The columns the session's timeline is reduced to: the window's panel draws one pixel
// each.
constexpr int kTimelineColumns = 640;

class TimelineColumns {
 public:
  // columns above 0, lastFrame above 0.
  TimelineColumns(std::size_t columns, long long lastFrame)
      : columns_(static_cast<long long>(columns)), lastFrame_(lastFrame) {}

  // The column of frame 1 to lastFrame.
  std::size_t ColumnOf(long long frame) const {
    return static_cast<std::size_t>(ScaledDown(frame - 1, columns_, lastFrame_));
  }
  // The frames before column 0 to columns: those of the columns before it.
  long long FramesBefore(std::size_t column) const {
    return ScaledUp(static_cast<long long>(column), lastFrame_, columns_);
  }

 private:
  long long columns_;
  long long lastFrame_;
};

}  // namespace zot
