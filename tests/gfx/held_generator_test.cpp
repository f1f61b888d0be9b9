#include "gfx/held_generator.h"

#include "tests/gfx/platform_fixture.h"

namespace zot::testing {
namespace {

using HeldGeneratorTest = PlatformTest;

// Draws Random(n) one at a time until one, read as signed, exceeds low.
std::int16_t OneAtATime(int n, std::int16_t low) {
  std::int16_t value;
  do {
    value = static_cast<std::int16_t>(Random(n));
  } while (value <= low);
  return value;
}

// Every kind of bound, each from many states: the same values and the same states as
// drawing one at a time, and no draw at all where none can stand.
TEST_F(HeldGeneratorTest, DrawsAboveABoundAsOneAtATime) {
  struct Case {
    int n;
    std::int16_t low;
  };
  const Case cases[] = {
      {400, 100},      // most stand
      {300, 250},      // few stand
      {100, 98},       // only 99 stands: blocks often hold none
      {32768, 0},      // the widest range with a single bound
      {32768, 32766},  // only 32767
      {50, -10},       // every draw stands
      {0, -1},         // Random(0) gives 0, which stands
      {65535, 100},    // draws of 32768 and more read as negative
      {-30000, -5},    // 35536: so do these, some below low
      {32769, 32766},  // only 32767 of them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "n " << c.n << ", low " << c.low);
    const RandomAbove draws(c.n, c.low, -1);
    ASSERT_TRUE(draws.CanStand());
    std::uint32_t seed = 2026;
    for (int round = 0; round < 300; ++round) {
      RandSeed = seed;
      const std::int16_t expected = OneAtATime(c.n, c.low);
      const std::uint32_t expectedSeed = RandSeed;
      RandSeed = seed;
      std::int16_t drawn;
      {
        HeldGenerator generator;
        drawn = generator.Draw(draws);
      }
      ASSERT_EQ(drawn, expected);
      ASSERT_EQ(RandSeed, expectedSeed);
      seed = seed * 2654435761u + 12345u;
    }
  }
}

TEST_F(HeldGeneratorTest, BoundsThatNoDrawCanExceedGiveTheirStandInWithoutDrawing) {
  const int ns[] = {0, 100, 32768, 40000};
  const std::int16_t lows[] = {0, 99, 32767, 32767};
  for (int k = 0; k < 4; ++k) {
    const RandomAbove draws(ns[k], lows[k], 77);
    EXPECT_FALSE(draws.CanStand());
    RandSeed = 5;
    {
      HeldGenerator generator;
      EXPECT_EQ(generator.Draw(draws), 77);
    }
    EXPECT_EQ(RandSeed, 5u);
  }
}

TEST_F(HeldGeneratorTest, HeldDrawsAreThoseOfRandomAndTheStateGoesBack) {
  RandSeed = 99;
  std::uint16_t expected[3];
  for (std::uint16_t& value : expected) value = Random(1000);
  const std::uint32_t after = RandSeed;
  RandSeed = 99;
  {
    HeldGenerator generator;
    for (std::uint16_t value : expected) EXPECT_EQ(generator.Random(1000), value);
    EXPECT_EQ(RandSeed, 99u);  // held until the stretch ends
  }
  EXPECT_EQ(RandSeed, after);
}

TEST_F(HeldGeneratorTest, DrawsBetweenTwoStatesCountsTheDraws) {
  auto after = [](std::uint32_t state, std::uint32_t draws) {
    for (std::uint32_t k = 0; k < draws; ++k) state = state * 134775813u + 1u;
    return state;
  };
  for (std::uint32_t from : {0u, 21u, 0xDEADBEEFu}) {
    for (std::uint32_t count : {0u, 1u, 2u, 3u, 1000u, 107653u, 123456789u}) {
      EXPECT_EQ(DrawsBetween(from, after(from, count)), count) << from;
    }
    // One draw back is the whole period less one.
    EXPECT_EQ(DrawsBetween(after(from, 1), from), 0xFFFFFFFFu) << from;
  }
}

}  // namespace
}  // namespace zot::testing
