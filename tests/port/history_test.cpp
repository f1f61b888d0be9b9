#include "port/run/history.h"

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "tests/port/port_fixture.h"

namespace zot::testing {
namespace {

TEST(PackPixelsTest, RunsOfAnyLengthComeBackAsTheyWere) {
  std::vector<std::uint8_t> pixels(1000, 0);
  pixels[0] = 7;
  for (int i = 300; i < 600; ++i) pixels[i] = 1;  // a run longer than one count holds
  pixels[999] = 15;
  for (const auto& screen :
       {pixels, std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{3},
        std::vector<std::uint8_t>(255, 9), std::vector<std::uint8_t>(256, 9)}) {
    EXPECT_EQ(UnpackPixels(PackPixels(screen)), screen);
  }
  EXPECT_LT(PackPixels(pixels).size(), 20u);
}

using HistoryTest = PortTest;

TEST_F(HistoryTest, ThinningKeepsTheBudgetAndTheFirstKeyframe) {
  OpenVga();
  const std::size_t budget = 8 << 20;  // the figures take 3.2 MB of it
  History history(budget, nullptr);
  std::size_t most = 0;
  for (long long frame = 0; frame < 200'000; ++frame) {
    history.FrameBoundary({frame, 3});
    history.FrameEnded(frame + 1, FrameFigures{5, 6, 0, 0, 0, 0, 0, 1, 2});
    most = std::max(most, history.BytesUsed());
  }
  EXPECT_LE(most, budget);
  EXPECT_GT(history.KeyframeCount(), 2u);
  const auto first = history.KeyframeAtOrBefore(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->point, (RunPoint{0, 3}));
  EXPECT_EQ(first->state.screen.pixels, Graphics().pixels);
  // Every frame is reachable from a keyframe at or before it.
  for (const long long frame : {1LL, 77'777LL, 199'999LL}) {
    const auto keyframe = history.KeyframeAtOrBefore(frame);
    ASSERT_TRUE(keyframe) << frame;
    EXPECT_LE(keyframe->point.frame, frame);
  }
}

TEST_F(HistoryTest, ANewBranchDropsWhatWasKeptPastIt) {
  OpenVga();
  History history(64 << 20, nullptr);
  for (long long frame = 0; frame < 1000; ++frame) {
    if (frame == 400) history.WorldBegan(frame);
    history.FrameBoundary({frame, 1});
    history.FrameEnded(frame + 1, FrameFigures{});
  }
  history.CutAfter(300);
  EXPECT_EQ(history.LastFrame(), 300);
  EXPECT_TRUE(history.WorldStarts().empty());
  EXPECT_LE(history.KeyframeAtOrBefore(999)->point.frame, 300);
  // A frame played again on the kept future keeps the figures it had.
  history.FrameEnded(300, FrameFigures{9, 9, 9, 9, 9, 9, 9, {}, {}});
  EXPECT_EQ(history.Figures()[299].population, 0);
}

// A loaded state's frame count can lie far beyond the frames played: a jump to a frame whose
// figures from frame 1 the budget could never hold stops the history, which keeps nothing
// more; a jump within the budget keeps going.
TEST_F(HistoryTest, AJumpOfTheFramesBeyondTheBudgetStopsTheHistory) {
  OpenVga();
  struct Case {
    long long jumpTo;
    bool stops;
  };
  for (const Case& c :
       {Case{(1LL << 62) - 1, true}, Case{(1 << 20) / 16 + 1, true}, Case{(1 << 20) / 16, false}}) {
    History history(1 << 20, nullptr);
    for (long long frame = 0; frame < 10; ++frame) {
      history.FrameBoundary({frame, 1});
      history.FrameEnded(frame + 1, FrameFigures{});
    }
    history.FrameBoundary({c.jumpTo - 1, 1});
    history.FrameEnded(c.jumpTo, FrameFigures{});
    history.FrameBoundary({c.jumpTo, 1});
    history.FrameEnded(c.jumpTo + 1, FrameFigures{});
    EXPECT_EQ(history.Stopped(), c.stops) << c.jumpTo;
    EXPECT_EQ(history.LastFrame(), c.stops ? 0 : c.jumpTo + 1);
    EXPECT_EQ(history.KeyframeCount(), c.stops ? 0u : 2u);
    EXPECT_EQ(history.KeyframeAtOrBefore(c.jumpTo).has_value(), !c.stops);
  }
}

// Memory that the history cannot have stops it, as a jump of the frames beyond its budget
// does, and the session goes on without it.
TEST_F(HistoryTest, MemoryTheHistoryCannotHaveStopsIt) {
  OpenVga();
  History history(
      1 << 20, +[]() -> std::function<void(nlohmann::ordered_json&)> { throw std::bad_alloc(); });
  EXPECT_NO_THROW(history.FrameBoundary({0, 1}));
  EXPECT_TRUE(history.Stopped());
  EXPECT_EQ(history.KeyframeCount(), 0u);
}

// Memory that the code around the program cannot have during the run ends it as a heap block
// that the program cannot have does: the run-time error on standard error, and exit code 203.
TEST_F(HistoryTest, MemoryTheSessionCannotHaveEndsTheRunWith203) {
  Options options;
  options.headless = true;
  Program program;
  program.run = [] { throw std::bad_alloc(); };
  Session failing(options, program, [](std::string&) { return MakeHeadlessDisplay(); });
  ::testing::internal::CaptureStderr();
  const int code = failing.Run();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, kExitHeapFailure);
  EXPECT_TRUE(said.starts_with("zotlings: Runtime error 203 at ")) << said;
}

}  // namespace
}  // namespace zot::testing
