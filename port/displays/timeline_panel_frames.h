#pragma once
// The timeline panel's size and the frames of its columns: what the panel and the marks drawn
// over it (timeline_rule_marks.h) both place their pixels by.
#include "port/displays/display_backend.h"
#include "port/displays/timeline_columns.h"

namespace zot {

// A column of pixels for each of the timeline's columns.
constexpr int kTimelinePanelWidth = kTimelineColumns;
constexpr int kTimelinePanelHeight = 128;

// The frame under column x of the panel, 1 to lastFrame; 0 when no frame is kept.
long long TimelineFrameAt(const TimelineView& timeline, int x);
// The column of the panel where the frame's figures begin.
int TimelineColumnOf(const TimelineView& timeline, long long frame);

}  // namespace zot
