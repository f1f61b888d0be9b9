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

TEST(TimelineRuleMarksTest, TheTextUnderAPointNamesEachChangeOfTheNearestColumnWithItsFrame) {
  // Frame f ends at column f * 639 / 6390: 1000 and 1003 at 100, 3000 at 300.
  const TimelineView view = ViewOf(6390, {{1000, "MealSatiety=60", "MealSatiety 35 to 60"},
                                          {1000, "FoodColumns=640", "FoodColumns 320 to 640"},
                                          {1003, "MealSatiety=55", "MealSatiety 60 to 55"},
                                          {3000, "MealSatiety=35", "MealSatiety 55 to 35"}});
  const std::string atHundred =
      "MealSatiety 35 to 60 from frame 1001; FoodColumns 320 to 640 from frame 1001; "
      "MealSatiety 60 to 55 from frame 1004";
  struct Case {
    int column;
    std::string text;
  };
  for (const Case& c : {
           Case{100, atHundred},
           Case{104, atHundred},
           Case{105, ""},
           Case{96, atHundred},
           Case{298, "MealSatiety 55 to 35 from frame 3001"},
           Case{0, ""},
       }) {
    EXPECT_EQ(RuleChangesTextAt(view, c.column), c.text) << c.column;
  }
  EXPECT_EQ(RuleChangesTextAt(ViewOf(6390, {}), 100), "");
  // Without what it changed, the setting itself.
  EXPECT_EQ(RuleChangesTextAt(ViewOf(6390, {{1000, "MealSatiety=60", ""}}), 100),
            "MealSatiety=60 from frame 1001");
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
  DrawTimelinePanel(ViewOf(6390, {{1000, "MealSatiety=60", "MealSatiety 35 to 60"}}), pixels);
  EXPECT_GT(marked(pixels, 100), 20);
  EXPECT_EQ(marked(pixels, 99), 0);
  EXPECT_EQ(marked(pixels, 300), 0);
  DrawTimelinePanel(ViewOf(6390, {}), pixels);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kRuleChangeColour), 0);
  // At the panel's right end, the tip stays inside it.
  DrawRuleChangeTip("MealSatiety=60 from frame 6391", kTimelinePanelWidth - 1, pixels);
  EXPECT_GT(marked(pixels, kTimelinePanelWidth - 1), 0);
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), kRuleChangeColour), 40);
}

}  // namespace
}  // namespace zot::testing
