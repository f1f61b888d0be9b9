// Many passes from seeded worlds, checking after each that the table stays within its
// rules. Run under the sanitizers too, so any stray index shows.
#include "shell/food_growth.h"
#include "shell/world_setup.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

class SimulationInvariantsTest : public SimTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SimulationInvariantsTest, CountAndFieldsStayWithinTheRules) {
  RandSeed = GetParam();
  SetUpWorld();
  int highest = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    Tick();
    if (WatchedZotling < 1) WatchedZotling = ZotlingCount;
    if (WatchedZotling > ZotlingCount) WatchedZotling = 1;
    GrowFood();
    ASSERT_GE(ZotlingCount, 0);
    ASSERT_LE(ZotlingCount, MaxZotlings);
    highest = std::max<int>(highest, ZotlingCount);
    for (int s = 1; s <= ZotlingCount; ++s) {
      ASSERT_GE(BodyColour[s], 2) << "slot " << s;
      ASSERT_LE(BodyColour[s], 15);
      ASSERT_GT(Sight[s], 20);
      ASSERT_LE(MateFound[s], 1);
      ASSERT_LE(PreyFound[s], 1);
      ASSERT_LE(FoodTargeted[s], 1);
      ASSERT_GE(Age[s], 1);
      // Updated Zotlings stand inside the field; a child not yet updated stands where
      // its parent was, at most one step outside.
      ASSERT_GE(PosX[s], 0);
      ASSERT_LE(PosX[s], GetMaxX() + 1);
      ASSERT_GE(PosY[s], 0);
      ASSERT_LE(PosY[s], GetMaxY() - 15);
      ASSERT_LE(GroundColour[s], 15);
    }
    if (ZotlingCount == 0) break;
  }
  RecordProperty("highest_population", highest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimulationInvariantsTest, ::testing::Values(2u, 5u, 42u, 2026u));

}  // namespace
}  // namespace zot::testing
