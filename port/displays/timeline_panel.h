#pragma once
// The timeline panel a display shows under the picture: the session's history as a strip
// of pixels (population and food over every frame kept, where worlds began, the frame
// shown and the kept future after it), and the frame under a point of the strip.
#include <cstdint>
#include <vector>

#include "port/displays/display_backend.h"
#include "port/displays/timeline_columns.h"

namespace zot {

// A column of pixels for each of the timeline's columns.
constexpr int kTimelinePanelWidth = kTimelineColumns;
constexpr int kTimelinePanelHeight = 96;

// The panel's colours, as 0xRRGGBB.
namespace timeline_colours {
constexpr std::uint32_t kBackground = 0x1A1A2A;
constexpr std::uint32_t kBorder = 0x505070;
constexpr std::uint32_t kText = 0xD2D2DC;
constexpr std::uint32_t kFood = 0x2E8C46;
constexpr std::uint32_t kPopulation = 0xF0C040;
// The kept future, after the frame shown, is drawn dimmer.
constexpr std::uint32_t kFutureBackground = 0x2A2A48;
constexpr std::uint32_t kFutureFood = 0x1E5030;
constexpr std::uint32_t kFuturePopulation = 0x96783A;
constexpr std::uint32_t kWorldStart = 0x8C8CAA;
constexpr std::uint32_t kFutureEnd = 0xC85AC8;
constexpr std::uint32_t kShown = 0xFAFAFA;     // the frame shown, as the world runs
constexpr std::uint32_t kGoneBack = 0x50DCFF;  // the frame shown, waiting where it was gone to
}  // namespace timeline_colours

// The panel: kTimelinePanelWidth x kTimelinePanelHeight 0xRRGGBB pixels, row by row.
void DrawTimelinePanel(const TimelineView& timeline, std::vector<std::uint32_t>& pixels);

// The frame under column x of the panel, 1 to lastFrame; 0 when no frame is kept.
long long TimelineFrameAt(const TimelineView& timeline, int x);
// The column of the panel where the frame's figures begin.
int TimelineColumnOf(const TimelineView& timeline, long long frame);

}  // namespace zot
