/*
 * Checks the panel that changes the world's rules, from the arithmetic of one step up to the drawn
 * picture. Keys, steps and drags each return the setting to ask the session for, or nothing when
 * the value would stay the same. The panel then shows the value asked for as waiting until
 * ShowRulesInForce reports what the session has. Tests that send several inputs to one panel
 * depend on their order, because each change starts from the value last asked for.
 */
#include "port/displays/rules_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zot::testing {
namespace {

// The name must be in the table, as the result of the search is dereferenced unchecked.
const WorldRule& Rule(std::string_view name) { return *FindWorldRule(name); }

// Finds the panel's row from the order of kWorldRules, so tests don't break when a rule moves. A
// name not in the table gives -1.
int RowOf(std::string_view name) {
  for (int row = 0; row < kRuleCount; ++row) {
    if (kWorldRules[row].name == name) return row;
  }
  return -1;
}

std::string Text(const std::optional<RuleSetting>& setting) {
  return setting ? SettingText(*setting) : "nothing";
}

// Every result is held inside the rule's own range, so MaxZotlings goes from 2 down by 1000 to 1,
// not 0. The steps are wider than the value: with 1LL << 40 the sum must be limited before it is
// narrowed to 16 bits.
TEST(RulesPanelTest, AValueStepsWithinItsRangeAndStopsAtItsEnds) {
  struct Case {
    std::string_view rule;
    std::int16_t value;
    long long steps;
    std::int16_t stepped;
  };
  for (const Case& c : {
           Case{"HungerPerPass", 1, 5, 6}, Case{"HungerPerPass", 1, -1, 0},
           Case{"HungerPerPass", 0, -1, 0},  // the range's low end
           Case{"MealSatiety", 3, -100, 0}, Case{"MaxZotlings", 500, 1, 500},  // the high end
           Case{"MaxZotlings", 499, 1000, 500}, Case{"MaxZotlings", 2, -1000, 1},
           Case{"StarveAt", -32768, -10, -32768}, Case{"StarveAt", -32760, -10, -32768},
           Case{"FoodColumns", 32767, 1000, 32767}, Case{"ChildSightAbove", 32760, 1000, 32766},
           Case{"FoodScanBelow", 0, 1LL << 40, 32767},  // no overflow on the way
       }) {
    EXPECT_EQ(SteppedRuleValue(Rule(c.rule), c.value, c.steps), c.stepped)
        << c.rule << " " << c.value << " " << c.steps;
  }
}

// More and Less step by 1, MuchMore and MuchLess by 100, and shift makes each ten times larger.
// Shift changes nothing for Up and Down, which still move one row.
TEST(RulesPanelTest, KeysChooseAndStepTheChosenRule) {
  using Key = RulesPanelKey;
  struct Press {
    Key key;
    bool shift;
    std::string asked;  // the change asked for, or "nothing"
    int chosen;
  };
  // From the original's rules, one after another: HungerPerPass is row 0 (1, 0 to 32767),
  // FoodScanBelow row 1 (100), the last row FoodColumns (460, 1 to 32767).
  const int last = kRuleCount - 1;
  const std::vector<Press> presses = {
      {Key::Up, false, "nothing", 0},  // no row above the first
      {Key::Less, false, "HungerPerPass=0", 0},
      {Key::Less, false, "nothing", 0},  // at the range's end: nothing to ask
      {Key::More, true, "HungerPerPass=10", 0},
      {Key::MuchMore, false, "HungerPerPass=110", 0},
      {Key::MuchMore, true, "HungerPerPass=1110", 0},
      {Key::MuchLess, true, "HungerPerPass=110", 0},
      {Key::Original, false, "HungerPerPass=1", 0},
      {Key::Original, false, "nothing", 0},
      {Key::Down, false, "nothing", 1},
      {Key::More, false, "FoodScanBelow=101", 1},
      {Key::Down, true, "nothing", 2},
      {Key::Up, false, "nothing", 1},
      {Key::Less, true, "FoodScanBelow=91", 1},
  };
  RulesPanel panel;
  // One panel takes all the presses, so each row of the table starts where the one before ended:
  // 0, then 10, 110, 1110 and back to 110.
  for (std::size_t i = 0; i < presses.size(); ++i) {
    const Press& p = presses[i];
    EXPECT_EQ(Text(panel.Press(p.key, p.shift)), p.asked) << "press " << i;
    EXPECT_EQ(panel.Chosen(), p.chosen) << "press " << i;
  }
  // Row 1 went from 100 to 101 and then down by 10.
  EXPECT_EQ(panel.Shown(1), 91);
  // Twice as many presses as rows, so the choice has to stop at the last row and not wrap round.
  for (int i = 0; i < 2 * kRuleCount; ++i) panel.Press(Key::Down, false);
  EXPECT_EQ(panel.Chosen(), last);  // no row below the last
  EXPECT_EQ(Text(panel.Press(Key::MuchMore, true)), "FoodColumns=1460");
  EXPECT_EQ(Text(panel.Press(Key::MuchLess, true)), "FoodColumns=460");
  EXPECT_EQ(Text(panel.Press(Key::MuchLess, false)), "FoodColumns=360");
  // 360 less 1000 is -640, which is held at this rule's low end of 1.
  EXPECT_EQ(Text(panel.Press(Key::MuchLess, true)), "FoodColumns=1");
}

// Waiting ends when the session's value for that rule changes, whether to the value asked for or
// to another one. Until then the value asked for stays on show and further steps build on it.
TEST(RulesPanelTest, AValueAskedForWaitsUntilTheSessionHasItOrPutAnotherInForce) {
  RulesPanel panel;
  const int meal = RowOf("MealSatiety");
  EXPECT_EQ(Text(panel.Step(meal, 25)), "MealSatiety=60");
  EXPECT_TRUE(panel.Waiting(meal));
  EXPECT_EQ(panel.Chosen(), meal);
  WorldRules rules;
  rules.FoodColumns = 640;  // another rule's change: the value asked for still waits
  // These rules still hold MealSatiety at its original 35, so nothing has answered the request for
  // 60.
  panel.ShowRulesInForce(rules);
  EXPECT_TRUE(panel.Waiting(meal));
  EXPECT_EQ(panel.Shown(meal), 60);
  EXPECT_EQ(panel.Shown(RowOf("FoodColumns")), 640);
  EXPECT_EQ(Text(panel.Step(meal, 1)), "MealSatiety=61");  // from the value asked for
  rules.MealSatiety = 61;
  panel.ShowRulesInForce(rules);
  EXPECT_FALSE(panel.Waiting(meal));
  EXPECT_EQ(panel.Shown(meal), 61);
  // Gone back to before the change: the value in force is the session's.
  EXPECT_EQ(Text(panel.Step(meal, 1)), "MealSatiety=62");
  rules.MealSatiety = 35;
  // The session went from 61 to 35 while 62 was asked for. That is a change of this rule, so the
  // request is dropped and 35 is shown.
  panel.ShowRulesInForce(rules);
  EXPECT_FALSE(panel.Waiting(meal));
  EXPECT_EQ(panel.Shown(meal), 35);
}

// Steps are counted from the pixel where the last whole step fell, so leftover pixels are not lost
// and turning back works at once. From 3 steps right of the start to 10 left is 13 steps: 47
// becomes 34. With shift each step counts ten, so 90 more steps would take off 900 and end at 0.
TEST(RulesPanelTest, ADragStepsOncePerFewPixelsEitherWay) {
  struct Move {
    int x;
    bool shift;
    std::string asked;
  };
  RulesPanel panel;
  const int meal = RowOf("MealSatiety");
  panel.BeginDrag(meal, 100);
  EXPECT_TRUE(panel.Dragging());
  EXPECT_EQ(panel.Chosen(), meal);
  constexpr int kStep = RulesPanel::kDragPixelsPerStep;
  for (const Move& m : {
           Move{100 + kStep - 1, false, "nothing"}, Move{100 + 2 * kStep, false, "MealSatiety=37"},
           Move{100 + 2 * kStep + 1, false, "nothing"},
           Move{100 + 3 * kStep, true, "MealSatiety=47"},
           Move{100 - 10 * kStep, false, "MealSatiety=34"},
           Move{100 - 100 * kStep, true, "MealSatiety=0"},  // the range's end
       }) {
    EXPECT_EQ(Text(panel.DragTo(m.x, m.shift)), m.asked) << m.x;
  }
  panel.EndDrag();
  // After EndDrag a move asks for nothing, however far it goes.
  EXPECT_EQ(Text(panel.DragTo(300, false)), "nothing");
}

TEST(RulesPanelTest, ThePictureShowsEachRuleAndTheSpotsUnderAPoint) {
  RulesPanel panel;
  std::vector<std::uint32_t> pixels;
  DrawRulesPanel(panel, pixels);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kRulesPanelWidth) * kRulesPanelHeight);
  constexpr std::uint32_t kWaiting = 0xFF50DCFF;
  // A fresh panel has no request waiting, so this colour must be absent until the step below.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kWaiting), 0);
  panel.Step(RowOf("MealSatiety"), 1);
  DrawRulesPanel(panel, pixels);
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), kWaiting), 10);

  struct Spot {
    int x, y;
    int row, step;
  };
  // The list begins at y 29 with rows 10 pixels high, so y 114 is row (114 - 29) / 10 = 8. A point
  // outside the list gives row -1, and step is -1 or 1 on a row's two buttons and 0 elsewhere.
  for (const Spot& s : {
           Spot{10, 5, -1, 0},  // the title
           Spot{10, 29, 0, 0},
           Spot{10, 29 + 10 * 8 + 5, 8, 0},
           Spot{152, 29 + 3, 0, -1},
           Spot{208, 29 + 15 * 10 + 3, 15, 1},
           Spot{10, 29 + 16 * 10 + 2, -1, 0},  // the help under the list
           Spot{-1, 40, -1, 0},
       }) {
    const RulesPanelSpot spot = RulesPanelSpotAt(s.x, s.y);
    EXPECT_EQ(spot.row, s.row) << s.x << "," << s.y;
    EXPECT_EQ(spot.step, s.step) << s.x << "," << s.y;
  }
}

}  // namespace
}  // namespace zot::testing
