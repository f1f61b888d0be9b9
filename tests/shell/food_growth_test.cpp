#include "shell/food_growth.h"

#include "gfx/platform_world.h"
#include "shell/world.h"
#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

using FoodGrowthTest = SimTest;

// The blob pixels of each shape, relative to the probe, row by row.
const std::vector<std::string> kShapes[3] = {
    {"  bbbb  ", " bbbbbb ", "bbbbbbbb ", " bbbbbb ", "  bbbb  "},  // from x - 4, y - 2
    {" bbbbb ", "bbbbbbb ", " bbbbb "},                             // from x - 3, y - 1
    {" bbbb ", "bbbbbb ", " bbbb "},                                // from x - 2, y - 1
};
const int kLeft[3] = {-4, -3, -2};
const int kTop[3] = {-2, -1, -1};

// A seed whose first probe lands on (x, y) with the shape asked for, found by trying.
std::uint32_t SeedForProbe(int x, int y, int shape) {
  for (std::uint32_t seed = 1;; ++seed) {
    Platform().RandSeed = seed;
    int gx;
    do gx = Random(GetMaxX());
    while (gx >= 460);
    const int gy = Random(GetMaxY() - 22);
    if (gx == x && gy == y && Random(3) == shape) return seed;
  }
}

TEST_F(FoodGrowthTest, ProbeOnFoodDrawsItsWholeShape) {
  for (int shape = 0; shape < 3; ++shape) {
    ClearDevice();
    PutPixel(20, 20, 1);
    Platform().RandSeed = SeedForProbe(20, 20, shape);
    // Growth is at most one probe here: the rest land on empty ground.
    GrowFood();
    int food = 0;
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x) food += GetPixel(x, y) == 1;
    int expected = 0;
    for (std::size_t row = 0; row < kShapes[shape].size(); ++row) {
      const std::string& text = kShapes[shape][row];
      for (std::size_t i = 0; i < text.size(); ++i) {
        const int x = 20 + kLeft[shape] + static_cast<int>(i);
        const int y = 20 + kTop[shape] + static_cast<int>(row);
        if (text[i] == 'b') {
          ++expected;
          EXPECT_EQ(GetPixel(x, y), 1) << "shape " << shape;
        }
      }
    }
    EXPECT_GE(food, expected);
    EXPECT_EQ(expected, shape == 0 ? 28 : shape == 1 ? 17 : 14);
  }
}

TEST_F(FoodGrowthTest, ProbeOnAnythingButFoodDrawsNothing) {
  for (int colour : {0, 2, 15}) {
    ClearDevice();
    PutPixel(30, 30, colour);
    Platform().RandSeed = SeedForProbe(30, 30, 0);
    const auto before = Graphics().pixels;
    GrowFood();
    EXPECT_EQ(Graphics().pixels, before) << colour;
  }
}

TEST_F(FoodGrowthTest, BlobAtTheLeftEdgeIsClipped) {
  PutPixel(1, 40, 1);
  Platform().RandSeed = SeedForProbe(1, 40, 0);
  GrowFood();
  for (int x = 0; x <= 4; ++x) EXPECT_EQ(GetPixel(x, 40), 1) << x;
  EXPECT_EQ(GetPixel(5, 40), 0);
}

TEST_F(FoodGrowthTest, ProbesStayWithinTheirBounds) {
  FillScreen(1);  // every probe hits
  int maxX = 0, maxY = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    GrowFood();
    maxX = std::max<int>(maxX, Shell().GrowX);
    maxY = std::max<int>(maxY, Shell().GrowY);
    ASSERT_GE(Shell().GrowX, 0);
    ASSERT_LT(Shell().GrowX, 460);  // whatever the screen's width
    ASSERT_GE(Shell().GrowY, 0);
    ASSERT_LE(Shell().GrowY, GetMaxY() - 23);
    ASSERT_GE(Shell().GrowShape, 0);
    ASSERT_LE(Shell().GrowShape, 2);
    EXPECT_EQ(Shell().GrowPixel, 1);
  }
  EXPECT_GE(maxX, 450);  // the whole range is probed
  EXPECT_GE(maxY, GetMaxY() - 33);
}

TEST_F(FoodGrowthTest, GrowthNeverReachesBeyondItsArea) {
  ClearDevice();
  for (int y = 0; y <= GetMaxY() - 23; ++y)
    for (int x = 0; x < 460; ++x) PutPixel(x, y, 1);
  for (int frame = 0; frame < 300; ++frame) GrowFood();
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 463; x <= GetMaxX(); ++x) ASSERT_EQ(GetPixel(x, y), 0) << x << "," << y;
  for (int x = 0; x <= GetMaxX(); ++x) ASSERT_EQ(GetPixel(x, GetMaxY() - 20), 0);
}

// The rules of growth: how many probes a frame and how far right they reach, on a field with
// food everywhere (every probe hits).
TEST_F(FoodGrowthTest, RulesSetTheProbesAndTheirColumns) {
  struct Case {
    const char* rule;
    std::int16_t value;
    int leftOf;          // every probe's column is below this
    int reachesAtLeast;  // and some reach this far over 200 frames
  };
  const Case cases[] = {
      {"FoodProbes", 0, 0, 0},  // no probe: nothing drawn, not even a number
      {"FoodProbes", 1, 460, 400},
      {"FoodColumns", 640, 639, 600},  // the whole field but its last column
      {"FoodColumns", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + "=" + std::to_string(c.value));
    Creatures().Rules = WorldRules{};
    std::string error;
    ASSERT_TRUE(SetWorldRule(Creatures().Rules, c.rule, c.value, error)) << error;
    FillScreen(1);
    int maxX = 0;
    for (int frame = 0; frame < 200; ++frame) {
      Shell().GrowX = -1;
      Platform().RandSeed = static_cast<std::uint32_t>(frame + 1);
      GrowFood();
      if (c.leftOf == 0) {
        ASSERT_EQ(Shell().GrowX, -1);
        ASSERT_EQ(Platform().RandSeed, static_cast<std::uint32_t>(frame + 1));
        continue;
      }
      ASSERT_GE(Shell().GrowX, 0);
      ASSERT_LT(Shell().GrowX, c.leftOf);
      maxX = std::max<int>(maxX, Shell().GrowX);
    }
    EXPECT_GE(maxX, c.reachesAtLeast);
  }
}

TEST_F(FoodGrowthTest, FoodRightOfTheOriginalsColumnsGrowsOnceProbesReachIt) {
  const auto foodAfterGrowth = [](std::int16_t columns) {
    Creatures().Rules.FoodColumns = columns;
    ClearDevice();
    for (int y = 0; y <= GetMaxY() - 23; y += 2)
      for (int x = 470; x < 630; x += 2) PutPixel(x, y, 1);
    Platform().RandSeed = 5;
    for (int frame = 0; frame < 5; ++frame) GrowFood();
    int food = 0;
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x) food += GetPixel(x, y) == 1;
    return food;
  };
  const int planted = 80 * ((GetMaxY() - 23) / 2 + 1);
  EXPECT_EQ(foodAfterGrowth(460), planted);
  EXPECT_GT(foodAfterGrowth(640), planted);
}

}  // namespace
}  // namespace zot::testing
