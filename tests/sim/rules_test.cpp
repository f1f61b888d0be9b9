#include <functional>

#include "gfx/platform_world.h"
#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

class RulesTest : public SimTest {
 protected:
  // A Zotling that scans nothing and hunts nothing, at (100, 100).
  static void One(std::int16_t satiety, std::int16_t sight = 0) {
    Live({{.x = 100, .y = 100, .sight = sight, .satiety = satiety, .age = 1000}});
    Creatures().FoodTargeted[1] = 1;
  }
  // Two Zotlings a diagonal step apart, the first one bound for the second.
  static void Mates(std::int16_t satiety) {
    Live({{.x = 100, .y = 100, .satiety = satiety}, {.x = 101, .y = 101, .satiety = 50}});
    Creatures().FoodTargeted[1] = Creatures().FoodTargeted[2] = 1;
    Creatures().Sight[10] = 35;
    Creatures().MateFound[1] = 1;
    Creatures().MateIndex = 2;
  }
  // A parent in slot 1 about to give birth into slot 3; slot 2 offers the only Sight
  // above 20 but its own.
  static void Parent(std::int16_t sight) {
    Live({{.sight = sight, .age = 50}, {.sight = 90}});
    Creatures().CurrentZotling = 1;
  }
};

struct RuleCase {
  const char* rule;
  std::int16_t value;
  std::function<void()> setUp;
  std::function<void()> run;
  std::function<void()> check;
};

TEST_F(RulesTest, EachRuleChangesItsStepAndNothingElse) {
  const auto tick = [] { Tick(); };
  const auto birth = [] { GiveBirth(); };
  const RuleCase cases[] = {
      {"HungerPerPass", 3, [] { One(50); }, tick, [] { EXPECT_EQ(Creatures().Satiety[1], 47); }},
      {"HungerPerPass", 0, [] { One(50); }, tick, [] { EXPECT_EQ(Creatures().Satiety[1], 50); }},
      {"HungerPerPass", 32767, [] { One(-10); }, tick,
       [] { EXPECT_EQ(Creatures().Satiety[1], static_cast<std::int16_t>(-10 - 32767)); }},
      // 50 after the hunger: no food scan below 50, a scan below 51.
      {"FoodScanBelow", 50,
       [] {
         One(51, 1);
         Creatures().SeenColour[1] = 99;
       },
       tick, [] { EXPECT_EQ(Creatures().SeenColour[1], 99); }},
      {"FoodScanBelow", 51,
       [] {
         One(51, 1);
         Creatures().SeenColour[1] = 99;
       },
       tick, [] { EXPECT_NE(Creatures().SeenColour[1], 99); }},
      // Its one probe falls on itself: a mate scan leaves MateIndex naming it.
      {"MateScanAbove", 40, [] { One(41, 1); }, tick, [] { EXPECT_EQ(Creatures().MateIndex, 0); }},
      {"MateScanAbove", 39, [] { One(41, 1); }, tick, [] { EXPECT_EQ(Creatures().MateIndex, 1); }},
      // One in one: the prey scan searches on every call (half of them in the original).
      {"PreyScanOneIn", 1,
       [] {
         One(150, 1);
         Creatures().FoodTargeted[1] = 0;
       },
       tick, [] { EXPECT_EQ(Creatures().PreyIndex, 1); }},
      {"PreyScanOneIn", 32767,
       [] {
         One(150, 1);
         Creatures().FoodTargeted[1] = 0;
       },
       tick, [] { EXPECT_EQ(Creatures().PreyIndex, 0); }},
      {"StarveAt", -10, [] { One(-9); }, tick, [] { EXPECT_EQ(Creatures().ZotlingCount, 0); }},
      {"StarveAt", -10, [] { One(-79); }, tick, [] { EXPECT_EQ(Creatures().ZotlingCount, 1); }},
      {"MateApproachAbove", 60, [] { Mates(55); }, tick,
       [] { EXPECT_EQ(Creatures().ZotlingCount, 2); }},
      {"MateApproachAbove", 53, [] { Mates(55); }, tick,
       [] { EXPECT_EQ(Creatures().ZotlingCount, 3); }},
      // Not hungry, yet bound for its food point: one diagonal step, then a step up.
      {"WalkToFoodBelow", 100,
       [] {
         One(50);
         Creatures().FoodX[1] = 150;
         Creatures().FoodY[1] = 150;
         Platform().RandSeed = SeedGiving(4, 2);
       },
       tick,
       [] {
         EXPECT_EQ(Creatures().PosX[1], 101);
         EXPECT_EQ(Creatures().PosY[1], 100);
       }},
      {"EatBelow", 60,
       [] {
         One(50);
         Creatures().GroundColour[1] = FoodColour;
       },
       tick, [] { EXPECT_EQ(Creatures().Satiety[1], 49 + 35); }},
      {"EatBelow", 49,
       [] {
         One(50);
         Creatures().GroundColour[1] = FoodColour;
       },
       tick, [] { EXPECT_EQ(Creatures().Satiety[1], 49); }},
      {"MealSatiety", 100,
       [] {
         One(14);
         Creatures().GroundColour[1] = FoodColour;
       },
       tick, [] { EXPECT_EQ(Creatures().Satiety[1], 113); }},
      {"MealSatiety", 32767,
       [] {
         One(14);
         Creatures().GroundColour[1] = FoodColour;
       },
       tick, [] { EXPECT_EQ(Creatures().Satiety[1], static_cast<std::int16_t>(13 + 32767)); }},
      {"AgePerPass", 5, [] { One(50); }, tick, [] { EXPECT_EQ(Creatures().Age[1], 995); }},
      {"AgePerPass", 0,
       [] {
         One(50);
         Creatures().Age[1] = 1;
       },
       tick,
       [] {
         EXPECT_EQ(Creatures().ZotlingCount, 1);
         EXPECT_EQ(Creatures().Age[1], 1);
       }},
      {"ChildAgeBase", 1000, [] { Parent(30); }, birth,
       [] {
         EXPECT_GE(Creatures().Age[3], 1000);
         EXPECT_LE(Creatures().Age[3], 1049);
       }},
      {"ChildAgeBase", 32767, [] { Parent(30); }, birth,
       [] { EXPECT_LE(Creatures().Age[3], 0); }},  // 16-bit arithmetic: the sum wraps
      // The draw reaches slots 0 to 2 only: slot 2 is the one above 20 there, not slot 5.
      {"ChildSightSlots", 0,
       [] {
         Parent(3);
         Creatures().Sight[5] = 77;
       },
       birth, [] { EXPECT_EQ(Creatures().Sight[3], 90); }},
      {"ChildSightAbove", 80, [] { Parent(50); }, birth,
       [] { EXPECT_EQ(Creatures().Sight[3], 90); }},
      // No slot offers more than 100: the child takes the least Sight it may have.
      {"ChildSightAbove", 100, [] { Parent(50); }, birth,
       [] { EXPECT_EQ(Creatures().Sight[3], 101); }},
      // Below 0 even a slot never used stands: the draw ends at once.
      {"ChildSightAbove", -1, [] { Parent(3); }, birth,
       [] { EXPECT_LE(Creatures().Sight[3], 90); }},
      {"MaxZotlings", 2, [] { Mates(55); }, tick, [] { EXPECT_EQ(Creatures().ZotlingCount, 2); }},
      {"MaxZotlings", 3, [] { Mates(55); }, tick, [] { EXPECT_EQ(Creatures().ZotlingCount, 3); }},
      {"MaxZotlings", 1, [] { One(41, 1); }, tick, [] { EXPECT_EQ(Creatures().MateIndex, 0); }},
  };
  for (const RuleCase& c : cases) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(std::string(c.rule) + "=" + std::to_string(c.value) + " seed " +
                   std::to_string(seed));
      ClearZotlingTable();
      Creatures().Rules = WorldRules{};
      std::string error;
      ASSERT_TRUE(SetWorldRule(Creatures().Rules, c.rule, c.value, error)) << error;
      Platform().RandSeed = seed;
      c.setUp();
      c.run();
      c.check();
    }
  }
}

}  // namespace
}  // namespace zot::testing
