#include "port/run/held_step.h"

#include <gtest/gtest.h>

#include <chrono>

#include "port/run/history_navigation.h"

namespace zot {
namespace {

using std::chrono::milliseconds;

TEST(HeldStepTest, HeldItDoublesEachStretchAndLetGoItStartsAgain) {
  HeldStep step(kHistoryStepFrames);
  const HeldStep::Clock::time_point start{};
  EXPECT_EQ(step.Next(start), 30);
  EXPECT_EQ(step.Next(start + milliseconds(600)), 30);  // the key's first repeat
  EXPECT_EQ(step.Next(start + milliseconds(760)), 60);
  EXPECT_EQ(step.Next(start + milliseconds(1500)), 120);
  EXPECT_EQ(step.Next(start + milliseconds(2250)), 240);
  // Let go, then pressed again: the first step.
  EXPECT_EQ(step.Next(start + milliseconds(3100)), 30);
  EXPECT_EQ(step.Next(start + milliseconds(3140)), 30);
}

// Held back from the end of a session of a million frames, with requests as the window's
// held key (after its first repeat, 25 a second) and the page's held button (after 400 ms,
// 10 a second) make them: the first frame is reached within 10 s.
TEST(HeldStepTest, HeldBackCrossesAMillionFramesInTenSeconds) {
  struct Holding {
    const char* name;
    milliseconds firstRepeat;
    milliseconds repeat;
  };
  for (const Holding& holding :
       {Holding{"a held key", milliseconds(660), milliseconds(40)},
        Holding{"a held key, slowly handled", milliseconds(660), milliseconds(62)},
        Holding{"the page's held button", milliseconds(400), milliseconds(100)}}) {
    SCOPED_TRACE(holding.name);
    HeldStep step(kHistoryStepFrames);
    const HeldStep::Clock::time_point start{};
    long long frame = 1'000'000;
    auto now = start;
    frame -= step.Next(now);
    now += holding.firstRepeat;
    while (frame > 0 && now - start <= std::chrono::seconds(10)) {
      frame -= step.Next(now);
      now += holding.repeat;
    }
    EXPECT_LE(frame, 0);
  }
}

}  // namespace
}  // namespace zot
