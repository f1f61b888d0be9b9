#pragma once
// The timeline's marks of the rule changes of the session: a dotted line with a flag at the
// frame boundary of each change, drawn over the panel's pixels, and the text of the changes
// under a point of the panel, for the display to show under the pointer.
#include <cstdint>
#include <string>
#include <vector>

#include "port/displays/display_backend.h"

namespace zot {

constexpr std::uint32_t kRuleChangeColour = 0xFF7050;  // as 0xRRGGBB, which no palette shows

// Over the panel of DrawTimelinePanel, kTimelinePanelWidth pixels wide.
void DrawRuleChangeMarks(const TimelineView& timeline, std::vector<std::uint32_t>& pixels);

// The changes marked within a few columns of column x, all those of the nearest one's column,
// as "MealSatiety 35 to 60 from frame 5001; FoodProbes 75 to 80 from frame 5003"; empty when
// none is that near.
std::string RuleChangesTextAt(const TimelineView& timeline, int x);
// The text in a box over the panel's top row, at column x as far as it fits.
void DrawRuleChangeTip(const std::string& text, int x, std::vector<std::uint32_t>& pixels);

}  // namespace zot
