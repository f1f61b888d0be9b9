// Many passes from seeded worlds, checking after each that the table stays within its
// rules. Run under the sanitizers too, so any stray index shows.
#include "gfx/platform_world.h"
#include "shell/food_growth.h"
#include "shell/world_setup.h"
#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

class SimulationInvariantsTest : public SimTest,
                                 public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SimulationInvariantsTest, CountAndFieldsStayWithinTheRules) {
  Platform().RandSeed = GetParam();
  SetUpWorld();
  int highest = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    Tick();
    if (Creatures().WatchedZotling < 1) Creatures().WatchedZotling = Creatures().ZotlingCount;
    if (Creatures().WatchedZotling > Creatures().ZotlingCount) Creatures().WatchedZotling = 1;
    GrowFood();
    ASSERT_GE(Creatures().ZotlingCount, 0);
    ASSERT_LE(Creatures().ZotlingCount, MaxZotlings);
    highest = std::max<int>(highest, Creatures().ZotlingCount);
    for (int s = 1; s <= Creatures().ZotlingCount; ++s) {
      ASSERT_GE(Creatures().BodyColour[s], 2) << "slot " << s;
      ASSERT_LE(Creatures().BodyColour[s], 15);
      ASSERT_GT(Creatures().Sight[s], 20);
      ASSERT_LE(Creatures().MateFound[s], 1);
      ASSERT_LE(Creatures().PreyFound[s], 1);
      ASSERT_LE(Creatures().FoodTargeted[s], 1);
      ASSERT_GE(Creatures().Age[s], 1);
      // Updated Zotlings stand inside the field; a child not yet updated stands where
      // its parent was, at most one step outside.
      ASSERT_GE(Creatures().PosX[s], 0);
      ASSERT_LE(Creatures().PosX[s], GetMaxX() + 1);
      ASSERT_GE(Creatures().PosY[s], 0);
      ASSERT_LE(Creatures().PosY[s], GetMaxY() - 15);
      ASSERT_LE(Creatures().GroundColour[s], 15);
    }
    if (Creatures().ZotlingCount == 0) break;
  }
  RecordProperty("highest_population", highest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimulationInvariantsTest, ::testing::Values(2u, 5u, 42u, 2026u));

}  // namespace
}  // namespace zot::testing
