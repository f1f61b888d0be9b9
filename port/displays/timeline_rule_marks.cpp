#include "port/displays/timeline_rule_marks.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "port/displays/pixel_text.h"
#include "port/displays/timeline_panel_frames.h"

namespace zot {

namespace {
constexpr int kFlagTop = 12;  // a small flag over the graph, beside the gone-back mark's place
constexpr int kFlagHeight = 4;
constexpr int kFlagWidth = 4;
constexpr int kLineTop = 16;
constexpr int kNear = 4;  // columns either side of the pointer that count as on a mark

constexpr int kGlyph = kGlyphSize;
constexpr int kTipTop = 2;
constexpr int kTipHeight = 12;
constexpr std::uint32_t kTipBackground = 0x1A1A2A;
constexpr std::uint32_t kTipText = 0xFAFAFA;

void Set(std::vector<std::uint32_t>& pixels, int x, int y,
         std::uint32_t colour = kRuleChangeColour) {
  // Without this a flag at the right edge would run on into the next row of pixels.
  if (x < 0 || x >= kTimelinePanelWidth || y < 0 || y >= kTimelinePanelHeight) return;
  pixels[static_cast<std::size_t>(y) * kTimelinePanelWidth + static_cast<std::size_t>(x)] = colour;
}
}  // namespace

void DrawRuleChangeMarks(const TimelineView& timeline, std::vector<std::uint32_t>& pixels) {
  if (timeline.lastFrame <= 0 ||
      pixels.size() != static_cast<std::size_t>(kTimelinePanelWidth) * kTimelinePanelHeight) {
    return;
  }
  for (const TimelineRuleChange& change : timeline.ruleChanges) {
    const int x = TimelineColumnOf(timeline, change.frame);
    for (int y = kLineTop; y < kTimelinePanelHeight - 2; y += 2) Set(pixels, x, y);
    // The flag narrows downwards: 5, 4, 3 and 2 pixels in rows 12 to 15.
    for (int y = kFlagTop; y < kFlagTop + kFlagHeight; ++y) {
      for (int dx = 0; dx <= kFlagWidth - (y - kFlagTop); ++dx) Set(pixels, x + dx, y);
    }
  }
}

void DrawRuleChangeTip(const std::string& text, int x, std::vector<std::uint32_t>& pixels) {
  if (text.empty() ||
      pixels.size() != static_cast<std::size_t>(kTimelinePanelWidth) * kTimelinePanelHeight) {
    return;
  }
  const int width = static_cast<int>(text.size()) * kGlyph + 6;
  // The inner max keeps the upper bound from going below 0, which std::clamp needs; text wider
  // than the panel starts at column 0 and is cut off.
  const int left = std::clamp(x - width / 2, 0, std::max(0, kTimelinePanelWidth - width));
  for (int y = kTipTop; y < kTipTop + kTipHeight; ++y) {
    for (int dx = 0; dx < width; ++dx) {
      const bool edge = y == kTipTop || y == kTipTop + kTipHeight - 1 || dx == 0 || dx == width - 1;
      Set(pixels, left + dx, y, edge ? kRuleChangeColour : kTipBackground);
    }
  }
  PixelCanvas(pixels, kTimelinePanelWidth, kTimelinePanelHeight)
      .Text(left + 3, kTipTop + 2, text, kTipText);
}

std::string RuleChangesTextAt(const TimelineView& timeline, int x) {
  int nearest = std::numeric_limits<int>::max();
  long long frame = -1;
  for (const TimelineRuleChange& change : timeline.ruleChanges) {
    const int distance = std::abs(TimelineColumnOf(timeline, change.frame) - x);
    if (distance <= kNear && distance < nearest) {
      nearest = distance;
      frame = change.frame;
    }
  }
  if (frame < 0) return {};
  // Every change of the nearest one's column, each with its own frame: a column may hold
  // several frames.
  const int column = TimelineColumnOf(timeline, frame);
  std::string text;
  for (const TimelineRuleChange& change : timeline.ruleChanges) {
    if (TimelineColumnOf(timeline, change.frame) != column) continue;
    if (!text.empty()) text += "; ";
    text += (change.change.empty() ? change.text : change.change) + " from frame " +
            std::to_string(change.frame + 1);
  }
  return text;
}

}  // namespace zot
