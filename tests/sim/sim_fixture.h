#pragma once
// A cleared Zotling table over an open 640 x 480 screen.
#include "gfx/platform_world.h"
#include "sim/creature_world.h"
#include "sim/occupancy.h"
#include "sim/status_bar.h"
#include "sim/tick.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {

struct ZotlingValues {
  std::int16_t x = 100, y = 100;
  std::int16_t bodyColour = 5;
  std::int16_t sight = 0;  // no probes unless a test asks for them
  std::int16_t satiety = 50;
  std::int16_t age = 1000;
};

class SimTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OpenVga();
    ClearZotlingTable();
    Creatures().Rules = WorldRules{};
    Creatures().TickDelay = 0;
    Creatures().JitterDir = 0;
  }
  void TearDown() override {
    Creatures().Rules = WorldRules{};
    FreeMem(Creatures().ViewImage, Creatures().ViewImageSize);
    Creatures().ViewImage = nullptr;
    Creatures().ViewImageSize = 0;
    PlatformTest::TearDown();
  }

  static void Put(int slot, const ZotlingValues& v) {
    SetPosition(slot, v.x, v.y);
    Creatures().BodyColour[slot] = v.bodyColour;
    Creatures().Sight[slot] = v.sight;
    Creatures().Satiety[slot] = v.satiety;
    Creatures().Age[slot] = v.age;
  }

  // Fills slots 1 to count and makes them the live ones.
  static void Live(std::initializer_list<ZotlingValues> zotlings) {
    int slot = 0;
    for (const ZotlingValues& v : zotlings) Put(++slot, v);
    Creatures().ZotlingCount = static_cast<std::int16_t>(slot);
    Creatures().WatchedZotling = 1;
  }

  // A seed whose next Random(n) gives the value: the generator itself is the oracle.
  static std::uint32_t SeedGiving(int n, int value) {
    for (std::uint32_t seed = 1;; ++seed) {
      Platform().RandSeed = seed;
      if (Random(n) == value) return seed;
    }
  }

  static void FillScreen(int colour) {
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, colour);
  }
};

}  // namespace zot::testing
