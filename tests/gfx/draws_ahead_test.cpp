#include "gfx/draws_ahead.h"

#include "gfx/platform_world.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {
namespace {

using DrawsAheadTest = PlatformTest;

// Draws Random(n) one at a time until one, read as signed, exceeds low.
std::int16_t OneAtATime(int n, std::int16_t low) {
  std::int16_t value;
  do {
    value = static_cast<std::int16_t>(Random(n));
  } while (value <= low);
  return value;
}

struct Bound {
  int n;
  std::int16_t low;
};

// States made eight, four or one to a vector register, as far as the processor has them.
class DrawsInTurnTest : public PlatformTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    LimitStateVectors(GetParam());
  }
  void TearDown() override {
    LimitStateVectors(8);
    PlatformTest::TearDown();
  }
};

// Pairs of bounds of every kind that has a threshold, drawn in turn and in runs of one
// bound, across many batches of states: the same values and the same generator state as
// drawing one at a time, whatever number of draws ends the stretch.
TEST_P(DrawsInTurnTest, DrawsAreThoseOfOneAtATime) {
  const Bound bounds[] = {
      {400, 100},      // most stand
      {300, 250},      // few stand
      {100, 98},       // only 99: a batch often holds none that stands
      {32768, 0},      // the widest range with a threshold
      {32768, 32766},  // only 32767
      {50, -10},       // every draw stands
      {0, -1},         // Random(0) gives 0, which stands
  };
  for (const Bound& a : bounds) {
    for (const Bound& b : bounds) {
      SCOPED_TRACE(::testing::Message()
                   << a.n << " above " << a.low << ", " << b.n << " above " << b.low);
      const RandomAbove first(a.n, a.low), second(b.n, b.low);
      ASSERT_TRUE(first.HasThreshold() && second.HasThreshold());
      for (int length : {0, 1, 2, 7, 150}) {
        // Draw k takes the first bound unless k is a multiple of 3.
        const auto firstBound = [](int k) { return k % 3 != 0; };
        Platform().RandSeed = static_cast<std::uint32_t>(length * 7919 + a.n);
        const std::uint32_t start = Platform().RandSeed;
        std::vector<std::int16_t> expected;
        for (int k = 0; k < length; ++k) {
          expected.push_back(firstBound(k) ? OneAtATime(a.n, a.low) : OneAtATime(b.n, b.low));
        }
        const std::uint32_t expectedSeed = Platform().RandSeed;
        Platform().RandSeed = start;
        std::vector<std::int16_t> drawn;
        {
          DrawsInTurn::States states;
          DrawsInTurn draws(states, first, second);
          for (int k = 0; k < length; ++k) {
            drawn.push_back(firstBound(k) ? draws.Draw<0>() : draws.Draw<1>());
          }
        }
        ASSERT_EQ(drawn, expected) << length;
        ASSERT_EQ(Platform().RandSeed, expectedSeed) << length;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VectorLanes, DrawsInTurnTest, ::testing::Values(8, 4, 1));

TEST_F(DrawsAheadTest, BoundsWithoutAThresholdAreTold) {
  struct Case {
    Bound bound;
    bool canStand;
  };
  const Case cases[] = {
      {{0, 0}, false},          // Random(0) gives only 0
      {{100, 99}, false},       // nothing above 99
      {{40000, 32767}, false},  // nothing reads above 32767
      {{65535, 100}, true},     // draws of 32768 and more read as negative
      {{-30000, -5}, true},     // 35536: so do these, some of them below low
  };
  for (const Case& c : cases) {
    const RandomAbove draws(c.bound.n, c.bound.low);
    EXPECT_EQ(draws.CanStand(), c.canStand) << c.bound.n << " above " << c.bound.low;
    EXPECT_FALSE(draws.HasThreshold()) << c.bound.n << " above " << c.bound.low;
  }
}

TEST_F(DrawsAheadTest, DrawsBetweenTwoStatesCountsTheDraws) {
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
