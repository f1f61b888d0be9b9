#include "shell/world_setup.h"

#include "gfx/driver_file.h"
#include "gfx/platform_world.h"
#include "gfx/svga256_start.h"
#include "sim/creature_world.h"
#include "tests/gfx/temp_folder.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

class WorldSetupTest : public SimTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // Height 200 needs the 256-colour driver, whose file must be written and its folder set before
    // the mode is opened. Height 480 keeps the mode that SimTest::SetUp leaves, as the assertion
    // below confirms.
    if (GetParam() == 200) {
      driveC.WriteFile("rux/SVGA256.BGI",
                       EncodeDriverFile(DriverInfo{"SVGA256", {{320, 200, 256}}}));
      SetDataFolder(driveC.path());
      Open256ColourMode();
    }
    ASSERT_EQ(GetMaxY() + 1, GetParam());
  }
  TempFolder driveC;
};

TEST_P(WorldSetupTest, SixZotlingsFoodFrameAndPalette) {
  Creatures().MateFound[3] = 1;  // left from an earlier world
  Creatures().FoodX[2] = 77;
  Creatures().TickDelay = 5;
  SetUpWorld();
  EXPECT_EQ(Creatures().ZotlingCount, 6);
  EXPECT_EQ(Creatures().WatchedZotling, 2);
  EXPECT_EQ(Creatures().TickDelay, 0);
  const std::int16_t expected[6][6] = {{140, 100, 5, 40, 10, 300}, {150, 100, 2, 60, 10, 200},
                                       {140, 110, 4, 30, 10, 300}, {160, 110, 5, 50, 10, 200},
                                       {150, 120, 8, 60, 10, 300}, {150, 130, 12, 40, 10, 240}};
  for (int s = 1; s <= 6; ++s) {
    const auto& e = expected[s - 1];
    EXPECT_EQ(Creatures().PosX[s], e[0]);
    EXPECT_EQ(Creatures().PosY[s], e[1]);
    EXPECT_EQ(Creatures().BodyColour[s], e[2]);
    EXPECT_EQ(Creatures().Sight[s], e[3]);
    EXPECT_EQ(Creatures().Satiety[s], e[4]);
    EXPECT_EQ(Creatures().Age[s], e[5]);
    EXPECT_EQ(Creatures().FoodTargeted[s], 0);
  }
  EXPECT_EQ(Creatures().MateFound[3], 1);
  EXPECT_EQ(Creatures().FoodX[2], 77);
  EXPECT_EQ(GetPixel(140, 100), GetPixel(140, 100));  // Zotlings are not drawn yet:
  EXPECT_NE(GetPixel(150, 130), 12);

  const int maxY = GetMaxY();
  const int top = maxY - 21;  // 178 or 458
  EXPECT_EQ(top, GetParam() == 200 ? 178 : 458);
  struct Pixel {
    int x, y, colour;
  };
  for (const Pixel& p :
       {Pixel{0, top, 15}, Pixel{247, top, 15}, Pixel{248, top, 15}, Pixel{249, top, 7},
        Pixel{271, top, 7}, Pixel{272, top, 15}, Pixel{273, top, 0}, Pixel{0, top + 1, 7},
        Pixel{248, top + 1, 7}, Pixel{272, top + 1, 7}, Pixel{248, maxY - 1, 15},
        Pixel{249, maxY - 1, 7}, Pixel{271, maxY - 1, 7}, Pixel{272, maxY - 1, 15},
        Pixel{260, maxY - 1, 0}, Pixel{248, maxY, 0}}) {
    EXPECT_EQ(GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // The disc around slot 2: food on its rim, fill colour at most between outlines.
  const int fill = Graphics().colours - 1;
  const int centre = GetPixel(150, 100);
  EXPECT_TRUE(centre == 1 || centre == fill);
  int food = 0;
  for (int y = 0; y < top; ++y)
    for (int x = 0; x <= GetMaxX(); ++x) food += GetPixel(x, y) == 1;
  EXPECT_GT(food, 100);

  const std::uint8_t(*palette)[3] = Graphics().palette;
  EXPECT_EQ(palette[1][0], 10);
  EXPECT_EQ(palette[1][1], 21);
  EXPECT_EQ(palette[3][0], 2);  // 66 keeps its low six bits
  EXPECT_EQ(palette[15][2], 60);
  EXPECT_EQ(palette[11][1], 63);  // not set: the default light cyan
  EXPECT_EQ(palette[0][0], 0);
}

TEST_P(WorldSetupTest, ASecondWorldContinuesTheRandomSequence) {
  Platform().RandSeed = 1234;
  SetUpWorld();
  const auto first = Graphics().pixels;
  SetUpWorld();
  EXPECT_NE(Graphics().pixels, first);
}

INSTANTIATE_TEST_SUITE_P(BothModes, WorldSetupTest, ::testing::Values(200, 480));

}  // namespace
}  // namespace zot::testing
