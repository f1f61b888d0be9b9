/*
 * Checks how rule changes show on the timeline panel: the text looked up under a column, and the
 * marks and tip drawn into a pixel buffer. Both tests build a flat view of 6390 frames, so a
 * frame's column is a tenth of its number. Drawing is judged by counting pixels of the mark
 * colour.
 */
#include "port/displays/timeline_rule_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "port/displays/timeline_panel.h"

namespace zot::testing {
namespace {

TimelineView ViewOf(long long lastFrame, std::vector<TimelineRuleChange> changes) {
  TimelineView view;
  view.lastFrame = lastFrame;
  view.shownFrame = lastFrame;
  view.population.assign(kTimelinePanelWidth, 10);
  view.food.assign(kTimelinePanelWidth, 100);
  view.ruleChanges = std::move(changes);
  return view;
}

TEST(TimelineRuleMarksTest, TheTextUnderAPointNamesTheNearestChanges) {
  // Frame f ends at column f * 639 / 6390: 1000 at 100, 1005 at 100, 3000 at 300.
  const TimelineView view =
      ViewOf(6390, {{1000, "MealSatiety=60"}, {1000, "FoodColumns=640"}, {3000, "MealSatiety=35"}});
  struct Case {
    int column;
    std::string text;
  };
  // The columns probe the reach around a mark: 96 and 104, four from 100, still find it, while 105
  // finds nothing. Changes at one frame share a text, which names the frame after them, so 1000
  // gives 1001.
  for (const Case& c : {
           Case{100, "MealSatiety=60 FoodColumns=640 from frame 1001"},
           Case{104, "MealSatiety=60 FoodColumns=640 from frame 1001"},
           Case{105, ""},
           Case{96, "MealSatiety=60 FoodColumns=640 from frame 1001"},
           Case{298, "MealSatiety=35 from frame 3001"},
           Case{0, ""},
       }) {
    EXPECT_EQ(RuleChangesTextAt(view, c.column), c.text) << c.column;
  }
  EXPECT_EQ(RuleChangesTextAt(ViewOf(6390, {}), 100), "");
}

TEST(TimelineRuleMarksTest, EachChangeIsMarkedAtItsColumnAndTheTipFitsThePanel) {
  const auto marked = [](const std::vector<std::uint32_t>& pixels, int x) {
    int count = 0;
    for (int y = 0; y < kTimelinePanelHeight; ++y) {
      count += pixels[static_cast<std::size_t>(y) * kTimelinePanelWidth + x] == kRuleChangeColour;
    }
    return count;
  };
  std::vector<std::uint32_t> pixels;
  DrawTimelinePanel(ViewOf(6390, {{1000, "MealSatiety=60"}}), pixels);
  EXPECT_GT(marked(pixels, 100), 20);
  EXPECT_EQ(marked(pixels, 99), 0);
  EXPECT_EQ(marked(pixels, 300), 0);
  DrawTimelinePanel(ViewOf(6390, {}), pixels);
  // With no changes the colour is absent from the whole panel, so every such pixel counted below
  // comes from the tip.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kRuleChangeColour), 0);
  // At the panel's right end, the tip stays inside it.
  DrawRuleChangeTip("MealSatiety=60 from frame 6391", kTimelinePanelWidth - 1, pixels);
  EXPECT_GT(marked(pixels, kTimelinePanelWidth - 1), 0);
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), kRuleChangeColour), 40);
}

}  // namespace
}  // namespace zot::testing
