// The pixel index answers every question exactly as comparing with every slot does.
#include <random>

#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

class OccupancyTest : public SimTest {
 protected:
  // The switch is put back before the base teardown, so a test that turns the straightforward
  // search on cannot leave it on for the next one.
  void TearDown() override {
    UseStraightforwardSearch(false);
    SimTest::TearDown();
  }
};

TEST_F(OccupancyTest, IndexAgreesWithTheStraightforwardSearchOnRandomTables) {
  std::mt19937 rng(12345);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  for (int table = 0; table < 40; ++table) {
    // Crowded positions so that pixels are shared; a few far off the screen, some at the
    // extremes of the 16-bit range.
    auto position = [&]() -> std::pair<std::int16_t, std::int16_t> {
      switch (pick(0, 9)) {
        case 0:
          return {static_cast<std::int16_t>(pick(-32768, 32767)),
                  static_cast<std::int16_t>(pick(-32768, 32767))};
        case 1:
          return {static_cast<std::int16_t>(pick(-70, -60)),
                  static_cast<std::int16_t>(pick(830, 834))};
        default:
          return {static_cast<std::int16_t>(pick(100, 104)),
                  static_cast<std::int16_t>(pick(50, 53))};
      }
    };
    for (int slot = 1; slot <= MaxZotlings; ++slot) {
      const auto [x, y] = position();
      SetPosition(slot, x, y);
    }
    Creatures().ZotlingCount = static_cast<std::int16_t>(pick(0, 500));
    for (int query = 0; query < 400; ++query) {
      if (pick(0, 3) == 0) {  // keep moving slots around between questions
        const auto [x, y] = position();
        SetPosition(pick(1, 500), x, y);
      }
      const int probe = pick(1, 500);
      const auto [rx, ry] = position();
      const std::int16_t x = pick(0, 1) ? Creatures().PosX[probe] : rx;
      const std::int16_t y = pick(0, 1) ? Creatures().PosY[probe] : ry;
      const auto limit = static_cast<std::int16_t>(pick(-2, 502));
      const auto after = static_cast<std::int16_t>(pick(-1, 501));
      ASSERT_EQ(HighestSlotAt(x, y, limit), HighestSlotAtStraightforward(x, y, limit))
          << x << "," << y << " limit " << limit;
      ASSERT_EQ(NextSlotAt(x, y, after, limit), NextSlotAtStraightforward(x, y, after, limit))
          << x << "," << y << " after " << after << " limit " << limit;
    }
  }
}

TEST_F(OccupancyTest, RebuildFilesPositionsWrittenDirectly) {
  Creatures().PosX[7] = 300;
  Creatures().PosY[7] = 301;
  RebuildOccupancy();
  EXPECT_EQ(HighestSlotAt(300, 301, 500), 7);
  EXPECT_EQ(HighestSlotAt(300, 301, 6), 0);
}

}  // namespace
}  // namespace zot::testing
