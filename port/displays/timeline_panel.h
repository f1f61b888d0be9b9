#pragma once
// The timeline panel a display shows under the picture: the session's history as a strip
// of pixels (population and food over every frame kept with their scales, the births and
// deaths in a band under them, frame ticks, where and how worlds began, the frame shown and
// the kept future after it, and the figures under the pointer). The frame under a point of
// the strip comes with it, from timeline_panel_frames.h.
#include <cstdint>
#include <optional>
#include <vector>

#include "port/displays/display_backend.h"
#include "port/displays/timeline_colours.h"
#include "port/displays/timeline_panel_frames.h"

namespace zot {

// The panel: kTimelinePanelWidth x kTimelinePanelHeight 0xRRGGBB pixels, row by row; with the
// pointer over column pointer, the readout of the frame under it.
void DrawTimelinePanel(const TimelineView& timeline, std::vector<std::uint32_t>& pixels,
                       std::optional<int> pointer = std::nullopt);

}  // namespace zot
