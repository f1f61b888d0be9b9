#include "sim/senses.h"

#include <algorithm>

#include "gfx/platform_world.h"
#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

using SensesTest = SimTest;

TEST_F(SensesTest, ProbesFallInTheSquareCutAtColumnZero) {
  FillScreen(1);  // every probe sees food, so FoodX is each scan's last probe
  struct Case {
    std::int16_t x;
    int low, high;
  };
  for (const Case& c : {Case{3, 0, 42}, Case{100, 61, 139}}) {
    Live({{.x = c.x, .y = 200, .sight = 40}});
    Creatures().CurrentZotling = 1;
    int low = 1000, high = -1000;
    for (int scan = 0; scan < 3000; ++scan) {
      ScanForFood();
      low = std::min<int>(low, Creatures().FoodX[1]);
      high = std::max<int>(high, Creatures().FoodX[1]);
      EXPECT_GT(Creatures().FoodY[1], 160);
      EXPECT_LT(Creatures().FoodY[1], 240);
    }
    EXPECT_EQ(low, c.low) << c.x;
    EXPECT_EQ(high, c.high) << c.x;
    EXPECT_EQ(Creatures().ScanRound, 40);
  }
}

// Within Sight of -32768 the bounds wrap and no draw can stand: the probe falls on the
// Zotling's own coordinate. Near 32767 the bounds wrap the other way and draws still stand.
TEST_F(SensesTest, ProbesAtTheSixteenBitExtremesEnd) {
  struct Case {
    std::int16_t position, sight;
    int low, high;
  };
  for (const Case& c : {Case{-32768, 1, -32768, -32768}, Case{-32768, 2, 32767, 32767},
                        Case{32767, 1, 32767, 32767}, Case{32767, 3, 32765, 32767}}) {
    Live({{.x = c.position, .y = c.position, .sight = c.sight}});
    Creatures().CurrentZotling = 1;
    for (int scan = 0; scan < 20; ++scan) {
      ScanForFood();
      EXPECT_GE(Creatures().ScanX, c.low) << c.position;
      EXPECT_LE(Creatures().ScanX, c.high) << c.position;
      EXPECT_GE(Creatures().ScanY, c.low) << c.position;
      EXPECT_LE(Creatures().ScanY, c.high) << c.position;
    }
  }
}

TEST_F(SensesTest, NoSightNoProbe) {
  for (std::int16_t sight : {0, -3}) {
    Live({{.sight = sight}});
    Creatures().CurrentZotling = 1;
    Creatures().ScanRound = 77;
    Creatures().SeenColour[1] = 9;
    Platform().RandSeed = 5;
    ScanForFood();
    ScanForMate();
    EXPECT_EQ(Platform().RandSeed, 5u);
    ScanForPrey();  // only its coin is drawn
    EXPECT_NE(Platform().RandSeed, 5u);
    EXPECT_EQ(Creatures().ScanRound, 77);
    EXPECT_EQ(Creatures().SeenColour[1], 9);
    EXPECT_EQ(Creatures().MateIndex, 0);
  }
}

TEST_F(SensesTest, FoodScanKeepsTheLastFoodSeenAndTheLastColourSeen) {
  Live({{.x = 200, .y = 200, .sight = 1}});  // one probe, on its own pixel
  Creatures().CurrentZotling = 1;
  PutPixel(200, 200, 1);
  ScanForFood();
  EXPECT_EQ(Creatures().FoodTargeted[1], 1);
  EXPECT_EQ(Creatures().FoodX[1], 200);
  EXPECT_EQ(Creatures().SeenColour[1], 1);
  PutPixel(200, 200, 0);
  SetPosition(1, 210, Creatures().PosY[1]);
  ScanForFood();  // sees no food: the target stays
  EXPECT_EQ(Creatures().FoodTargeted[1], 1);
  EXPECT_EQ(Creatures().FoodX[1], 200);
  EXPECT_EQ(Creatures().SeenColour[1], 0);
}

TEST_F(SensesTest, MateScanOfOneProbeOnItsOwnPixel) {
  struct Case {
    const char* name;
    int scanner;
    std::vector<int> others;  // slots standing on the scanner's pixel too
    int count;
    std::uint8_t found;
    int index;
  };
  const Case cases[] = {
      {"alone", 2, {}, 3, 0, 2},
      {"a higher slot with it", 2, {3}, 3, 1, 3},
      {"only a lower slot with it", 2, {1}, 3, 0, 2},
      {"two others: the higher wins", 1, {2, 3}, 3, 1, 3},
      {"a stale slot above the count", 2, {4}, 3, 0, 2},
  };
  for (const Case& c : cases) {
    Live({{.x = 10}, {.x = 20}, {.x = 30}, {.x = 40}});
    Creatures().ZotlingCount = static_cast<std::int16_t>(c.count);
    SetPosition(c.scanner, 300, Creatures().PosY[c.scanner]);
    Creatures().Sight[c.scanner] = 1;
    for (int o : c.others) SetPosition(o, 300, Creatures().PosY[o]);
    Creatures().CurrentZotling = static_cast<std::int16_t>(c.scanner);
    Creatures().MateFound[c.scanner] = 1;
    Creatures().MateIndex = 0;
    ScanForMate();
    EXPECT_EQ(Creatures().MateFound[c.scanner], c.found) << c.name;
    EXPECT_EQ(Creatures().MateIndex, c.index) << c.name;
    EXPECT_EQ(Creatures().OtherZotling, c.count) << c.name;
  }
}

TEST_F(SensesTest, MateScanWithoutAHitLeavesEarlierFindings) {
  // Slot 3, beyond the count of 2, probes only its own pixel, where no live slot stands.
  Live({{.x = 10}, {.x = 20}, {.x = 300, .sight = 1}});
  Creatures().ZotlingCount = 2;
  Creatures().CurrentZotling = 3;
  Creatures().MateFound[3] = 1;
  Creatures().MateIndex = 2;  // as another Zotling's scan left it
  ScanForMate();
  EXPECT_EQ(Creatures().MateFound[3], 1);
  EXPECT_EQ(Creatures().MateIndex, 2);
}

TEST_F(SensesTest, PreyScanSearchesOnAboutHalfOfItsCalls) {
  Live({{.x = 100, .y = 100, .sight = 1}, {.x = 100, .y = 100}});
  Creatures().CurrentZotling = 1;
  int searched = 0;
  for (int call = 0; call < 2000; ++call) {
    Creatures().PreyFound[1] = 0;
    ScanForPrey();
    searched += Creatures().PreyFound[1];
  }
  EXPECT_GT(searched, 850);
  EXPECT_LT(searched, 1150);
  EXPECT_EQ(Creatures().PreyIndex, 2);
  EXPECT_EQ(Creatures().MateIndex, 0);
}

}  // namespace
}  // namespace zot::testing
