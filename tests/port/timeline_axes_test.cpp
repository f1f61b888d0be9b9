#include "port/displays/timeline_axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/run/history.h"
#include "port/run/timeline_reduction.h"

namespace zot::testing {
namespace {

TEST(TimelineAxesTest, TicksFallOnRoundStepsAndAreFewEnough) {
  struct Case {
    long long last;
    int most;
    std::vector<long long> ticks;
  };
  for (const Case& c : {
           Case{0, 10, {}},  // nothing kept, or no Zotling ever
           Case{1, 10, {1}},
           Case{7, 10, {1, 2, 3, 4, 5, 6, 7}},
           Case{11, 10, {2, 4, 6, 8, 10}},
           Case{162, 3, {100}},
           Case{3000, 10, {500, 1000, 1500, 2000, 2500, 3000}},
           Case{24821, 3, {10'000, 20'000}},
           Case{10'000'000,
                10,
                {1'000'000, 2'000'000, 3'000'000, 4'000'000, 5'000'000, 6'000'000, 7'000'000,
                 8'000'000, 9'000'000, 10'000'000}},
           Case{1LL << 62, 3, {2'000'000'000'000'000'000, 4'000'000'000'000'000'000}},
       }) {
    EXPECT_EQ(RoundTicks(c.last, c.most), c.ticks) << c.last;
  }
  // Never more than asked for, however long the session.
  for (long long last = 1; last < 100'000'000; last = last * 3 + 1) {
    EXPECT_LE(RoundTicks(last, 10).size(), 10u) << last;
    EXPECT_GE(RoundTicks(last, 10).size(), 1u) << last;
  }
}

// Shortening starts at 10'000 and must not round: 12'500 is exactly 12.5k, but 12'345 would need
// more than one decimal and is written out.
TEST(TimelineAxesTest, NumbersAreShortWhereTheyCanBeExact) {
  struct Case {
    long long value;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "0"}, Case{950, "950"}, Case{9999, "9999"}, Case{10'000, "10k"},
        Case{12'500, "12.5k"}, Case{12'345, "12345"}, Case{250'000, "250k"}, Case{1'000'000, "1M"},
        Case{1'500'000, "1.5M"}, Case{10'000'000, "10M"}, Case{1'234'567, "1234567"}}) {
    EXPECT_EQ(ShortNumber(c.value), c.text);
  }
}

TEST(TimelineAxesTest, AScalesTicksShareOneUnit) {
  struct Case {
    std::vector<long long> ticks;
    std::vector<std::string> labels;
  };
  for (const Case& c : {
           Case{{2'000, 4'000, 6'000, 8'000, 10'000, 12'000},
                {"2k", "4k", "6k", "8k", "10k", "12k"}},
           Case{{2'000, 4'000, 6'000, 8'000}, {"2000", "4000", "6000", "8000"}},
           Case{{500'000, 1'000'000, 1'500'000}, {"0.5M", "1M", "1.5M"}},
           Case{{5'000, 10'000, 15'000, 12'345},
                {"5000", "10000", "15000", "12345"}},  // one not exact
           Case{{}, {}},
       }) {
    EXPECT_EQ(TickLabels(c.ticks), c.labels) << c.labels.size();
  }
}

// Food differs between neighbouring frames, so a readout taken from the frame next to the right
// one is noticed. Population is 0 at each multiple of 37.
FrameFigures FiguresOfFrame(long long frame) {
  FrameFigures figures;
  figures.population = frame % 37;  // none at some frames
  figures.food = (frame * 7919) % 60000;
  figures.births = frame % 3;
  figures.deathsAge = frame % 4 == 0;
  figures.deathsFight = frame % 9 == 0 ? 2 : 0;
  return figures;
}

// With a column a frame, the readout of each frame is the history's figures of that frame.
TEST(TimelineAxesTest, TheReadoutOfAFrameGivesTheHistorysFiguresThere) {
  // Up to 640 frames, the number of columns filled below, no column has to merge two frames.
  for (const long long frames : {1LL, 2LL, 300LL, 640LL}) {
    History history(64 << 20, nullptr);
    for (long long frame = 1; frame <= frames; ++frame) {
      history.FrameEnded(frame, FiguresOfFrame(frame));
    }
    TimelineReduction reduction;
    reduction.Follow(history.Figures());
    TimelineView view;
    // The readout depends on this to find a frame's column, as the columns themselves don't say
    // how many frames they stand for.
    view.lastFrame = history.LastFrame();
    reduction.FillColumns(640, view);
    for (long long frame = 1; frame <= frames; ++frame) {
      const TimelineReadout readout = ReadoutOfFrame(view, frame);
      const KeptFigures kept = history.Figures().SpanOf(frame)->figures;
      EXPECT_EQ(readout.frame, frame);
      EXPECT_EQ(readout.firstFrame, frame);
      EXPECT_EQ(readout.lastFrame, frame);
      EXPECT_EQ(readout.population, kept.population) << frame;
      EXPECT_EQ(readout.food, kept.food) << frame;
      EXPECT_EQ(readout.births, kept.births) << frame;
      // The readout has a single number for deaths, the sum of the four causes the history keeps
      // apart.
      EXPECT_EQ(readout.deaths,
                kept.deathsHunger + kept.deathsAge + kept.deathsFight + kept.deathsField)
          << frame;
    }
  }
}

TEST(TimelineAxesTest, TheReadoutSaysWhatItsColumnHolds) {
  TimelineView view;
  EXPECT_TRUE(ReadoutLines(ReadoutOfFrame(view, 5)).empty());  // nothing kept yet
  // 6400 frames in 640 columns make ten a column, so frame 3125 lies in column 312, which holds
  // 3121 to 3130.
  view.lastFrame = 6400;
  view.population.assign(640, 0);
  view.food.assign(640, 0);
  view.births.assign(640, 0);
  view.deaths.assign(640, 0);
  view.population[312] = 120;
  view.food[312] = 9000;
  view.births[312] = 31;
  view.deaths[312] = 28;
  EXPECT_EQ(
      ReadoutLines(ReadoutOfFrame(view, 3125)),
      (std::vector<std::string>{"frame 3125 (3121-3130)", "population up to 120, food up to 9000",
                                "births 31, deaths 28"}));
  // The same columns now hold one frame each. Column 312 is frame 313, and the text drops both the
  // span and the words "up to".
  view.lastFrame = 640;
  EXPECT_EQ(
      ReadoutLines(ReadoutOfFrame(view, 313)),
      (std::vector<std::string>{"frame 313", "population 120, food 9000", "births 31, deaths 28"}));
}

}  // namespace
}  // namespace zot::testing
