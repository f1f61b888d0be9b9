#include "port/run/history.h"

#include <algorithm>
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

FrameFigures Figures(long population, long food, long births) {
  FrameFigures figures;
  figures.population = population;
  figures.food = food;
  figures.births = births;
  return figures;
}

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
  EXPECT_EQ(history.Figures().SpanOf(300)->figures.population, 0);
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

// Every frame's figures took 16 bytes whatever the budget: a long session in the smallest
// budget held many times it. The figures and the keyframes together keep to the budget, the
// older figures coarser, each stretch of frames kept as one narrower than a column of the
// timeline and with the births and deaths of its frames added up; the newest frames keep their
// own, and every frame is still reached from a keyframe at or before it.
TEST_F(HistoryTest, ALongSessionKeepsToTheSmallestBudget) {
  OpenVga();
  constexpr std::size_t kBudget = 1 << 20;
  constexpr long long kFrames = 2'000'000;
  History history(kBudget, nullptr);
  std::size_t most = 0;
  for (long long frame = 0; frame < kFrames; ++frame) {
    history.FrameBoundary({frame, 1});
    FrameFigures figures = Figures(frame / 1000 % 500, frame % 7919, frame % 3);
    figures.deathsHunger = 1;
    figures.deathsAge = 2;
    figures.deathsFight = 3;
    figures.deathsField = 4;
    history.FrameEnded(frame + 1, figures);
    most = std::max(most, history.BytesUsed());
  }
  EXPECT_LE(most, kBudget);
  EXPECT_EQ(history.LastFrame(), kFrames);
  FrameFigures total;  // the births and deaths of every frame
  long long frames = 0;
  long long widest = 0;
  history.Figures().ForEachSpan([&](const FigureSpan& span) {
    total.births += span.figures.births;
    total.deathsHunger += span.figures.deathsHunger;
    total.deathsAge += span.figures.deathsAge;
    total.deathsFight += span.figures.deathsFight;
    total.deathsField += span.figures.deathsField;
    frames += span.last - span.first + 1;
    widest = std::max(widest, span.last - span.first + 1);
  });
  EXPECT_EQ(frames, kFrames);
  EXPECT_EQ(total.births, kFrames - 1);  // 0, 1 and 2 every three frames
  EXPECT_EQ(total.deathsHunger, kFrames);
  EXPECT_EQ(total.deathsAge, 2 * kFrames);
  EXPECT_EQ(total.deathsFight, 3 * kFrames);
  EXPECT_EQ(total.deathsField, 4 * kFrames);
  EXPECT_LE(widest, kFrames / 640);
  for (const long long frame : {kFrames - 1000, kFrames}) {
    const auto span = history.Figures().SpanOf(frame);
    ASSERT_TRUE(span) << frame;
    EXPECT_EQ(span->first, frame);
    EXPECT_EQ(span->last, frame);
    EXPECT_EQ(span->figures.food, (frame - 1) % 7919);
  }
  EXPECT_GT(history.KeyframeCount(), 4u);
  for (const long long frame : {0LL, 1LL, 777'777LL, kFrames - 1}) {
    const auto keyframe = history.KeyframeAtOrBefore(frame);
    ASSERT_TRUE(keyframe) << frame;
    EXPECT_LE(keyframe->point.frame, frame);
  }
  EXPECT_EQ(history.KeyframeAtOrBefore(0)->point, (RunPoint{0, 1}));
}

// A jump of the frames within what the budget could hold from frame 1 reserved room for the
// figures of every frame up to it; the frames jumped over take none now, and have no figures.
TEST_F(HistoryTest, AJumpFarOnTakesNoRoomForTheFramesJumpedOver) {
  OpenVga();
  constexpr long long kFar = 60'000'000'000;
  History history(std::size_t{1} << 40, nullptr);
  for (long long frame = 0; frame < 10; ++frame) {
    history.FrameBoundary({frame, 1});
    history.FrameEnded(frame + 1, Figures(3, 0, 0));
  }
  for (long long frame = kFar; frame < kFar + 10; ++frame) {
    history.FrameBoundary({frame, 1});
    history.FrameEnded(frame + 1, Figures(4, 0, 0));
  }
  EXPECT_FALSE(history.Stopped());
  EXPECT_EQ(history.LastFrame(), kFar + 10);
  EXPECT_LT(history.BytesUsed(), std::size_t{1} << 20);
  EXPECT_EQ(history.Figures().SpanOf(10)->figures.population, 3);
  EXPECT_FALSE(history.Figures().SpanOf(11));
  EXPECT_FALSE(history.Figures().SpanOf(kFar));
  EXPECT_EQ(history.Figures().SpanOf(kFar + 1)->figures.population, 4);
  EXPECT_EQ(history.KeyframeAtOrBefore(kFar + 5)->point.frame, kFar);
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
