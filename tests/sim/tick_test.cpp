#include <cstdlib>

#include "gfx/platform_world.h"
#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

class TickTest : public SimTest {
 protected:
  // A Zotling that scans nothing and chases nothing: only its random step draws.
  static ZotlingValues Quiet(std::int16_t x = 100, std::int16_t y = 100) {
    return {.x = x, .y = y, .sight = 0, .satiety = 50, .age = 1000};
  }
  static void NoPreyScans(int count) {
    for (int s = 1; s <= count; ++s) Creatures().FoodTargeted[s] = 1;
  }
};

TEST_F(TickTest, EmptyTableMakesNoUpdateAtAll) {
  Creatures().ZotlingCount = 0;
  const auto before = Graphics().pixels;
  Platform().RandSeed = 9;
  Tick();
  EXPECT_EQ(Graphics().pixels, before);
  EXPECT_EQ(Platform().RandSeed, 9u);
  EXPECT_EQ(Creatures().ViewImage, nullptr);
}

TEST_F(TickTest, FieldBordersRemoveWhoStandsOutside) {
  struct Case {
    std::int16_t x, y;
    int step;  // the random step: 0 left, 2 up
    bool removed;
  };
  const Case cases[] = {
      {0, 100, 2, true},    {1, 100, 2, false},  {639, 100, 2, false}, {640, 100, 2, true},
      {100, 463, 0, false}, {100, 464, 0, true}, {100, 0, 0, true},    {100, 1, 0, false},
  };
  for (const Case& c : cases) {
    Live({Quiet(c.x, c.y)});
    NoPreyScans(1);
    Platform().RandSeed = SeedGiving(4, c.step);
    Tick();
    EXPECT_EQ(Creatures().ZotlingCount, c.removed ? 0 : 1) << c.x << "," << c.y;
  }
}

TEST_F(TickTest, SatietyThresholds) {
  struct Case {
    std::int16_t satiety;
    bool foodScan, mateScan, alive;
  };
  const Case cases[] = {
      {101, false, true, true}, {100, true, true, true},   {22, true, true, true},
      {21, true, false, true},  {-79, true, false, false}, {-80, true, false, true},
      {-81, true, false, true},
  };
  for (const Case& c : cases) {
    Live({{.x = 100, .y = 100, .sight = 1, .satiety = c.satiety}});
    NoPreyScans(1);
    Creatures().SeenColour[1] = 99;
    Creatures().MateIndex = 0;
    Tick();
    EXPECT_EQ(Creatures().SeenColour[1] != 99, c.foodScan) << c.satiety;
    EXPECT_EQ(Creatures().MateIndex == 1, c.mateScan) << c.satiety;  // its one probe hits itself
    EXPECT_EQ(Creatures().ZotlingCount == 1, c.alive) << c.satiety;
  }
}

TEST_F(TickTest, EatingNeedsHungerAndFoodUnderItAtItsLastPlot) {
  struct Case {
    std::int16_t satiety;
    std::int16_t ground;
    std::int16_t after;
  };
  for (const Case& c : {Case{14, 1, 48}, Case{14, 0, 13}, Case{16, 1, 15}}) {
    Live({Quiet()});
    Creatures().Satiety[1] = c.satiety;
    NoPreyScans(1);
    Creatures().GroundColour[1] = c.ground;
    Tick();
    EXPECT_EQ(Creatures().Satiety[1], c.after) << c.satiety << "/" << c.ground;
  }
}

TEST_F(TickTest, OldAgeRemovesAtOne) {
  for (auto [age, alive] : {std::pair<std::int16_t, bool>{1, false}, {2, true}}) {
    Live({Quiet()});
    Creatures().Age[1] = age;
    NoPreyScans(1);
    Tick();
    EXPECT_EQ(Creatures().ZotlingCount == 1, alive) << age;
  }
}

TEST_F(TickTest, ALoneZotlingMakesExactlyOneRandomStep) {
  Live({Quiet()});
  NoPreyScans(1);
  Tick();
  EXPECT_EQ(std::abs(Creatures().PosX[1] - 100) + std::abs(Creatures().PosY[1] - 100), 1);
  EXPECT_EQ(Creatures().OtherZotling, 1);
}

TEST_F(TickTest, HungryZotlingWalksToItsFoodPointEvenWithoutTheFlag) {
  Live({Quiet()});
  Creatures().Satiety[1] = 1;  // 0 after its hunger
  Creatures().FoodX[1] = 150;
  Creatures().FoodY[1] = 50;
  Creatures().FoodTargeted[1] = 0;
  Tick();
  // One diagonal step towards (150, 50), then one random step.
  const int dx = Creatures().PosX[1] - 101;
  const int dy = Creatures().PosY[1] - 99;
  EXPECT_EQ(std::abs(dx) + std::abs(dy), 1);
}

TEST_F(TickTest, MateOneDiagonalStepAwayIsReachedAndAChildIsBorn) {
  Live({Quiet(100, 100), Quiet(101, 101)});
  NoPreyScans(2);
  Creatures().Sight[10] = 35;  // a sight for the child to copy: the two scan nothing themselves
  Creatures().MateFound[1] = 1;
  Creatures().MateIndex = 2;
  Tick();
  EXPECT_EQ(Creatures().ZotlingCount, 3);
  EXPECT_EQ(Creatures().Sight[3], 35);
  EXPECT_EQ(Creatures().MateFound[1], 0);
  EXPECT_EQ(Creatures().PosX[3], 101);
  EXPECT_EQ(Creatures().PosY[3], 101);
  EXPECT_GE(Creatures().Age[3], 200);
}

TEST_F(TickTest, FullTableHasNoMatingAtAll) {
  for (int s = 1; s <= 500; ++s) {
    Put(s, Quiet(static_cast<std::int16_t>(10 + s % 400), static_cast<std::int16_t>(20 + s / 2)));
    Creatures().FoodTargeted[s] = 1;
  }
  Creatures().ZotlingCount = 500;
  Creatures().WatchedZotling = 1;
  SetPosition(2, static_cast<std::int16_t>(Creatures().PosX[1] + 1),
              static_cast<std::int16_t>(Creatures().PosY[1] + 1));
  Creatures().MateFound[1] = 1;
  Creatures().MateIndex = 2;
  Creatures().Sight[1] = 30;
  Creatures().Satiety[1] = 100;  // would scan for a mate if there were room
  const std::int16_t mateIndexBefore = Creatures().MateIndex;
  Tick();
  EXPECT_EQ(Creatures().ZotlingCount, 500);
  EXPECT_EQ(Creatures().MateFound[1], 1);
  EXPECT_EQ(Creatures().MateIndex, mateIndexBefore);
}

TEST_F(TickTest, FightRemovesTheOlderAndNeverBoth) {
  struct Case {
    std::int16_t hunter, prey;
    int count;
  };
  for (const Case& c : {Case{500, 500, 2}, Case{600, 500, 1}, Case{400, 500, 1}}) {
    Live({Quiet(100, 100), Quiet(101, 99)});
    Creatures().Age[1] = c.hunter;
    Creatures().Age[2] = c.prey;
    NoPreyScans(2);
    Creatures().PreyFound[1] = 1;
    Creatures().PreyIndex = 2;
    Tick();
    EXPECT_EQ(Creatures().ZotlingCount, c.count) << c.hunter << " vs " << c.prey;
    EXPECT_EQ(Creatures().PreyFound[1], 0);
    if (c.count == 1) {
      // The younger (larger age) lives on in slot 1, a year older.
      EXPECT_EQ(Creatures().Age[1], std::max(c.hunter, c.prey) - 1);
    }
  }
}

TEST_F(TickTest, StarvationPullsTheLastForwardAndTheOldLastSlotIsStillVisited) {
  Live({Quiet(100, 100), Quiet(200, 100), Quiet(300, 100)});
  NoPreyScans(3);
  Creatures().Satiety[1] = -79;
  Creatures().BodyColour[3] = 12;
  Creatures().Age[2] = 700;
  Creatures().Age[3] = 800;
  Tick();
  EXPECT_EQ(Creatures().ZotlingCount, 2);
  EXPECT_EQ(Creatures().BodyColour[1], 12);  // slot 3's Zotling finished the update in slot 1
  EXPECT_EQ(Creatures().Age[1], 799);
  EXPECT_EQ(Creatures().Age[2], 699);
  EXPECT_EQ(Creatures().Age[3], 799);  // visited although beyond the count
  // Beyond the count its overlap loop never reaches itself: no random step.
  EXPECT_EQ(Creatures().PosX[3], 300);
  EXPECT_EQ(Creatures().PosY[3], 100);
  EXPECT_EQ(GetPixel(300, 100), Creatures().BodyColour[3]);  // and it was drawn
}

}  // namespace
}  // namespace zot::testing
