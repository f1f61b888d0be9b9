#include "port/run/timeline_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "port/displays/timeline_columns.h"

namespace zot {
namespace {

constexpr std::size_t kColumns = 640;

struct Columns {
  std::vector<std::uint16_t> population;
  std::vector<std::uint32_t> food;
  bool operator==(const Columns&) const = default;
};

Columns Filled(const TimelineReduction& reduction) {
  Columns columns;
  reduction.FillColumns(kColumns, columns.population, columns.food);
  return columns;
}

// Every stretch of the series straight into every column it meets.
Columns StretchesIntoColumns(const FigureSeries& series) {
  Columns columns;
  if (series.LastFrame() <= 0) return columns;
  columns.population.assign(kColumns, 0);
  columns.food.assign(kColumns, 0);
  const TimelineColumns layout(kColumns, series.LastFrame());
  series.ForEachSpan([&](const FigureSpan& span) {
    for (std::size_t c = layout.ColumnOf(span.first); c <= layout.ColumnOf(span.last); ++c) {
      columns.population[c] = std::max(columns.population[c], span.figures.population);
      columns.food[c] = std::max(columns.food[c], span.figures.food);
    }
  });
  return columns;
}

KeptFigures FiguresOf(long long frame) {
  return {.food = static_cast<std::uint32_t>((frame * 7919) % 60000),
          .population = static_cast<std::uint16_t>((frame * 104729) % 500),
          .births = static_cast<std::uint16_t>(frame % 7 == 0 ? frame % 4 : 0),
          .deathsHunger = static_cast<std::uint16_t>(frame % 5 == 0),
          .deathsAge = static_cast<std::uint16_t>(frame % 11 == 0 ? 2 : 0),
          .deathsFight = static_cast<std::uint16_t>(frame % 13 == 0),
          .deathsField = static_cast<std::uint16_t>(frame % 17 == 0)};
}

std::uint32_t DeathsOf(const KeptFigures& figures) {
  return std::uint32_t{figures.deathsHunger} + figures.deathsAge + figures.deathsFight +
         figures.deathsField;
}

struct Session {
  const char* name;
  long long frames;
  long long coarsenAt;  // 0: never
  long long cutAt;      // 0: never; the session goes on from the cut to `frames` again
  long long jumpAt;     // 0: never; the frames after it jump 1000 on
};

// The sessions both tests of following play.
const Session kSessions[] = {
    {"one frame", 1, 0, 0, 0},
    {"fewer frames than columns", 300, 0, 0, 0},
    {"exactly as many frames as columns", 640, 0, 0, 0},
    {"as many frames as buckets", TimelineReduction::kBuckets, 0, 0, 0},
    {"many more frames", 200'000, 0, 0, 0},
    {"kept coarser on the way", 50'000, 30'000, 0, 0},
    {"a branch cut", 40'000, 0, 25'000, 0},
    {"frames jumped over", 20'000, 0, 0, 9'000},
};

// Plays the session into the series, the reduction following it after every frame.
void Play(const Session& session, FigureSeries& series, TimelineReduction& followed) {
  long long frame = 0;
  bool cut = false;
  while (frame < session.frames) {
    frame = frame == session.jumpAt && session.jumpAt > 0 ? frame + 1000 : frame + 1;
    series.Add(frame, FiguresOf(frame));
    if (frame == session.coarsenAt) {
      ASSERT_TRUE(series.Coarsen());
    }
    if (frame == session.frames && session.cutAt > 0 && !cut) {
      cut = true;
      series.CutAfter(session.cutAt);
      frame = session.cutAt;
    }
    followed.Follow(series);
  }
}

TEST(TimelineReductionTest, FollowingFrameByFrameEqualsTheWholeReduction) {
  for (const Session& session : kSessions) {
    SCOPED_TRACE(session.name);
    FigureSeries series;
    TimelineReduction followed;
    ASSERT_NO_FATAL_FAILURE(Play(session, series, followed));
    TimelineReduction whole;
    whole.Rebuild(series);
    EXPECT_EQ(followed.LastFrame(), series.LastFrame());
    EXPECT_EQ(followed.FramesPerBucket(), whole.FramesPerBucket());
    EXPECT_EQ(Filled(followed), Filled(whole));
    // No more frames than buckets: a bucket a frame, the columns those of the stretches.
    if (series.LastFrame() <= TimelineReduction::kBuckets) {
      EXPECT_EQ(Filled(followed), StretchesIntoColumns(series));
    }
  }
}

// Every birth and death once: each stretch's in the column that holds the last frame of its
// bucket, added up stretch by stretch from the series, whatever the session did.
TEST(TimelineReductionTest, BirthsAndDeathsAreEachCountedOnceInTheColumnOfTheirBucket) {
  for (const Session& session : kSessions) {
    SCOPED_TRACE(session.name);
    FigureSeries series;
    TimelineReduction followed;
    ASSERT_NO_FATAL_FAILURE(Play(session, series, followed));
    TimelineView view;
    followed.FillColumns(kColumns, view);
    ASSERT_EQ(view.births.size(), kColumns);
    ASSERT_EQ(view.deaths.size(), kColumns);
    std::vector<std::uint32_t> births(kColumns, 0);
    std::vector<std::uint32_t> deaths(kColumns, 0);
    std::uint64_t allBirths = 0;
    const long long last = series.LastFrame();
    const long long span = followed.FramesPerBucket();
    const TimelineColumns layout(kColumns, last);
    series.ForEachSpan([&](const FigureSpan& stretch) {
      const long long bucketEnd = std::min((stretch.last + span - 1) / span * span, last);
      births[layout.ColumnOf(bucketEnd)] += stretch.figures.births;
      deaths[layout.ColumnOf(bucketEnd)] += DeathsOf(stretch.figures);
      allBirths += stretch.figures.births;
    });
    EXPECT_EQ(view.births, births);
    EXPECT_EQ(view.deaths, deaths);
    std::uint64_t shownBirths = 0;
    for (const std::uint32_t count : view.births) shownBirths += count;
    EXPECT_EQ(shownBirths, allBirths);
    if (span == 1 && session.coarsenAt == 0) {  // a frame a bucket: each column its own frames'
      for (std::size_t c = 0; c < kColumns; ++c) {
        std::uint32_t own = 0;
        for (long long f = layout.FramesBefore(c) + 1; f <= layout.FramesBefore(c + 1); ++f) {
          if (const auto kept = series.SpanOf(f)) own += kept->figures.births;
        }
        EXPECT_EQ(view.births[c], own) << c;
      }
    }
  }
}

// Beyond as many frames as buckets, a column takes in at most a bucket's frames past each
// end: never lower than the stretches' own columns, and a bucket less than half a column.
TEST(TimelineReductionTest, ALongSessionsColumnsHoldTheirOwnFramesFiguresAndLittleMore) {
  FigureSeries series;
  TimelineReduction followed;
  const long long frames = 3'000'000;
  for (long long frame = 1; frame <= frames; ++frame) {
    series.Add(frame, FiguresOf(frame));
    followed.Follow(series);
  }
  EXPECT_LT(followed.FramesPerBucket() * 2, frames / static_cast<long long>(kColumns));
  const Columns own = StretchesIntoColumns(series);
  const Columns filled = Filled(followed);
  for (std::size_t c = 0; c < kColumns; ++c) {
    EXPECT_GE(filled.population[c], own.population[c]);
    EXPECT_GE(filled.food[c], own.food[c]);
  }
}

// Beyond as many frames as buckets, each column holds the highest figures of every bucket its
// frames meet, a bucket those of every stretch it meets: worked out here bucket by bucket,
// for columns that take in from one bucket to hundreds.
TEST(TimelineReductionTest, ALongSessionsColumnsHoldTheHighestOfTheBucketsTheyMeet) {
  for (const long long frames : {3'000LL, 10'001LL, 200'000LL}) {
    FigureSeries series;
    TimelineReduction followed;
    for (long long frame = 1; frame <= frames; ++frame) {
      series.Add(frame, FiguresOf(frame));
      followed.Follow(series);
    }
    const long long span = followed.FramesPerBucket();
    const auto buckets = static_cast<std::size_t>((frames + span - 1) / span);
    Columns inBuckets{std::vector<std::uint16_t>(buckets, 0),
                      std::vector<std::uint32_t>(buckets, 0)};
    series.ForEachSpan([&](const FigureSpan& stretch) {
      for (auto b = static_cast<std::size_t>((stretch.first - 1) / span);
           b <= static_cast<std::size_t>((stretch.last - 1) / span); ++b) {
        inBuckets.population[b] = std::max(inBuckets.population[b], stretch.figures.population);
        inBuckets.food[b] = std::max(inBuckets.food[b], stretch.figures.food);
      }
    });
    for (const std::size_t columns : {kColumns, std::size_t{100}, std::size_t{7}, std::size_t{1}}) {
      SCOPED_TRACE(std::to_string(frames) + " frames in " + std::to_string(columns) + " columns");
      const TimelineColumns layout(columns, frames);
      Columns expected{std::vector<std::uint16_t>(columns, 0),
                       std::vector<std::uint32_t>(columns, 0)};
      for (std::size_t c = 0; c < columns; ++c) {
        const long long first = layout.FramesBefore(c) + 1;
        const long long last = layout.FramesBefore(c + 1);
        if (last < first) continue;
        for (auto b = static_cast<std::size_t>((first - 1) / span);
             b <= static_cast<std::size_t>((last - 1) / span); ++b) {
          expected.population[c] = std::max(expected.population[c], inBuckets.population[b]);
          expected.food[c] = std::max(expected.food[c], inBuckets.food[b]);
        }
      }
      Columns filled;
      followed.FillColumns(columns, filled.population, filled.food);
      EXPECT_EQ(filled, expected);
    }
  }
}

// Followed late, two frames at a time, it takes in both: two entries more are not always
// frames jumped over and a new one.
TEST(TimelineReductionTest, FollowingEveryOtherFrameEqualsTheWholeReduction) {
  FigureSeries series;
  TimelineReduction followed;
  for (long long frame = 1; frame <= 1000; ++frame) {
    series.Add(frame, FiguresOf(frame));
    if (frame % 2 == 0) followed.Follow(series);
  }
  TimelineReduction whole;
  whole.Rebuild(series);
  EXPECT_EQ(Filled(followed), Filled(whole));
  EXPECT_EQ(Filled(followed), StretchesIntoColumns(series));
}

TEST(TimelineReductionTest, NoFramesNoColumns) {
  FigureSeries series;
  TimelineReduction reduction;
  reduction.Follow(series);
  EXPECT_EQ(Filled(reduction), Columns{});
}

}  // namespace
}  // namespace zot
