#include "port/displays/timeline_panel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace zot::testing {
namespace {
namespace colours = timeline_colours;

TEST(TimelinePanelTest, ColumnsAndFramesMapBothWays) {
  struct Case {
    long long lastFrame;
    int column;
    long long frame;
  };
  for (const Case& c : {
           Case{0, 300, 0},  // nothing kept: no frame to go to
           Case{10, 0, 1},
           Case{10, 639, 10},
           Case{10, 320, 5},
           Case{10, -20, 1},
           Case{10, 5000, 10},
           Case{6390, 319, 3190},
           Case{6390, 639, 6390},
           Case{1000000, 0, 1},
           Case{1000000, 639, 1000000},
           // The most frames a state holds: a column times them needs more than 64 bits.
           Case{1LL << 62, 0, 1},
           Case{1LL << 62, 639, 1LL << 62},
           Case{1LL << 62, 213, (1LL << 62) / 3},
       }) {
    TimelineView timeline;
    timeline.lastFrame = c.lastFrame;
    EXPECT_EQ(TimelineFrameAt(timeline, c.column), c.frame) << c.lastFrame << " " << c.column;
  }
  for (const long long lastFrame : {1LL, 7LL, 639LL, 640LL, 12345LL, (1LL << 62) + 41}) {
    TimelineView timeline;
    timeline.lastFrame = lastFrame;
    EXPECT_EQ(TimelineColumnOf(timeline, lastFrame), kTimelinePanelWidth - 1);
    for (long long frame = 1; frame <= lastFrame; frame += 1 + lastFrame / 50) {
      const long long back = TimelineFrameAt(timeline, TimelineColumnOf(timeline, frame));
      EXPECT_LE(std::abs(back - frame), lastFrame / (kTimelinePanelWidth - 1)) << frame;
    }
  }
}

// Each frame lies in one column, which holds it among the frames after those before it.
TEST(TimelineColumnsTest, EachColumnHoldsTheFramesOfItsShare) {
  struct Case {
    std::size_t columns;
    long long lastFrame;
  };
  // Covers fewer frames than columns, just as many, and more, with counts that don't divide
  // evenly.
  for (const Case& c : {Case{640, 1}, Case{640, 7}, Case{640, 640}, Case{640, 1200},
                        Case{640, 12345}, Case{3, 10}}) {
    const TimelineColumns layout(c.columns, c.lastFrame);
    EXPECT_EQ(layout.FramesBefore(0), 0);
    EXPECT_EQ(layout.FramesBefore(c.columns), c.lastFrame);
    for (long long frame = 1; frame <= c.lastFrame; ++frame) {
      const std::size_t column = layout.ColumnOf(frame);
      // Ends the test on a bad column, as the checks below ask for the column after it as well.
      ASSERT_LT(column, c.columns);
      // A column holds the frames after FramesBefore(column) up to and including
      // FramesBefore(column + 1), so neighbouring columns share no frame and leave no gap.
      EXPECT_LT(layout.FramesBefore(column), frame) << c.lastFrame << " " << frame;
      EXPECT_LE(frame, layout.FramesBefore(column + 1)) << c.lastFrame << " " << frame;
    }
  }
}

// With the most frames a state holds, each column's first and last frames lie in it, and the
// columns run in order from frame 1 to the last.
TEST(TimelineColumnsTest, ColumnsOfTheMostFramesHoldTheirShares) {
  for (const long long lastFrame : {1LL << 62, (1LL << 62) + 41, 1'000'000'000'000LL}) {
    const TimelineColumns layout(kTimelineColumns, lastFrame);
    EXPECT_EQ(layout.FramesBefore(kTimelineColumns), lastFrame);
    for (std::size_t column = 0; column < kTimelineColumns; ++column) {
      const long long before = layout.FramesBefore(column);
      const long long through = layout.FramesBefore(column + 1);
      ASSERT_LT(before, through) << lastFrame << " " << column;
      EXPECT_EQ(layout.ColumnOf(before + 1), column) << lastFrame;
      EXPECT_EQ(layout.ColumnOf(through), column) << lastFrame;
    }
  }
}

// The set tells which colours a column has, not where or how often.
std::set<std::uint32_t> ColoursOfColumn(const std::vector<std::uint32_t>& pixels, int x) {
  std::set<std::uint32_t> found;
  for (int y = 0; y < kTimelinePanelHeight; ++y) {
    found.insert(pixels[static_cast<std::size_t>(y * kTimelinePanelWidth + x)]);
  }
  return found;
}

// Builds a view with one figure per panel column. Population climbs from 0 to 159 and food from
// 1000 to 1639, so both have something to draw in the columns looked at, and a second world begins
// at frame 600.
TimelineView RisingWorlds(long long shownFrame, bool goneBack) {
  TimelineView timeline;
  timeline.lastFrame = 1000;
  timeline.shownFrame = shownFrame;
  timeline.goneBack = goneBack;
  timeline.worldStarts = {0, 600};
  for (int column = 0; column < kTimelinePanelWidth; ++column) {
    timeline.population.push_back(static_cast<std::uint16_t>(column / 4));
    timeline.food.push_back(static_cast<std::uint32_t>(1000 + column));
  }
  return timeline;
}

TEST(TimelinePanelTest, ShowsTheFiguresTheWorldsTheFrameShownAndTheKeptFuture) {
  struct Case {
    long long shownFrame;
    bool goneBack;
  };
  // The newest frame shown, an earlier one gone back to, and an earlier one without going back.
  // The last two have a kept future; the second alone uses the other mark.
  for (const Case& c : {Case{1000, false}, Case{250, true}, Case{400, false}}) {
    std::vector<std::uint32_t> pixels;
    const TimelineView timeline = RisingWorlds(c.shownFrame, c.goneBack);
    DrawTimelinePanel(timeline, pixels);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kTimelinePanelWidth * kTimelinePanelHeight));
    const int shown = TimelineColumnOf(timeline, c.shownFrame);
    const std::uint32_t mark = c.goneBack ? colours::kGoneBack : colours::kShown;
    EXPECT_TRUE(ColoursOfColumn(pixels, shown).contains(mark)) << c.shownFrame;
    EXPECT_TRUE(
        ColoursOfColumn(pixels, TimelineColumnOf(timeline, 600)).contains(colours::kWorldStart));
    const bool keptFuture = c.shownFrame < timeline.lastFrame;
    // The right edge is marked just when frames newer than the one shown are kept.
    EXPECT_EQ(ColoursOfColumn(pixels, kTimelinePanelWidth - 1).contains(colours::kFutureEnd),
              keptFuture);
    // Halfway between the left edge and the frame shown, clear of its mark, where the ordinary
    // colours apply.
    const int before = shown / 2;
    EXPECT_TRUE(ColoursOfColumn(pixels, before).contains(colours::kFood));
    EXPECT_TRUE(ColoursOfColumn(pixels, before).contains(colours::kPopulation));
    if (keptFuture) {
      // Halfway from the frame shown to the right edge. Figures here are in the colours of the
      // future, and the ordinary food colour must be gone.
      const int after = (shown + kTimelinePanelWidth) / 2;
      EXPECT_TRUE(ColoursOfColumn(pixels, after).contains(colours::kFutureFood));
      EXPECT_TRUE(ColoursOfColumn(pixels, after).contains(colours::kFuturePopulation));
      EXPECT_FALSE(ColoursOfColumn(pixels, after).contains(colours::kFood));
    }
    const std::uint32_t otherMark = c.goneBack ? colours::kShown : colours::kGoneBack;
    // The mark not in use may appear in no column, so the two states can't be confused.
    for (int x = 0; x < kTimelinePanelWidth; ++x) {
      EXPECT_FALSE(ColoursOfColumn(pixels, x).contains(otherMark)) << c.shownFrame << " " << x;
    }
  }
}

// A population of 3 and a food of 2'000'000 must reach the same height. On a shared scale the
// population would lie flat at the bottom.
TEST(TimelinePanelTest, FiguresAreScaledEachToItsOwnTop) {
  TimelineView timeline = RisingWorlds(1000, false);
  timeline.population.assign(kTimelinePanelWidth, 3);
  timeline.food.assign(kTimelinePanelWidth, 2'000'000);
  std::vector<std::uint32_t> pixels;
  DrawTimelinePanel(timeline, pixels);
  // Both at their tops: the population's line runs just over the food's bars.
  const int x = 100;
  int highestFood = kTimelinePanelHeight;
  int population = -1;
  // Goes from the bottom row up, so the last match kept for each colour is its topmost pixel.
  for (int y = kTimelinePanelHeight - 1; y >= 0; --y) {
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * kTimelinePanelWidth + x)];
    if (pixel == colours::kFood) highestFood = y;
    if (pixel == colours::kPopulation) population = y;
  }
  // The starting -1 would remain if the population's colour were missing from this column.
  EXPECT_GE(population, 0);
  // Rows count downwards, so the population's line is the row directly above the highest food
  // pixel.
  EXPECT_EQ(population + 1, highestFood);
}

}  // namespace
}  // namespace zot::testing
