// The timeline's refresh against the session's length: the history's figures of so many
// frames (kept coarser within a 64 MiB budget, as a session's are), then the columns the
// display is handed, made from the buckets kept as frames ended. BM_TimelineByWalk is the
// walk over every stretch kept that each refresh made before, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

#include "port/displays/timeline_columns.h"
#include "port/run/history.h"
#include "port/run/timeline_reduction.h"

namespace {

using namespace zot;

struct Kept {
  std::unique_ptr<History> history;
  TimelineReduction reduction;
};

// One history a length, made once for every benchmark of it.
Kept& HistoryOf(long long frames) {
  static std::map<long long, Kept> kept;
  Kept& made = kept[frames];
  if (made.history) return made;
  made.history = std::make_unique<History>(std::size_t{64} << 20, nullptr);
  for (long long frame = 1; frame <= frames; ++frame) {
    FrameFigures figures;
    figures.population = 40 + (frame * 104729) % 170;
    figures.food = (frame * 7919) % 60000;
    figures.births = frame % 7 == 0;
    figures.deathsAge = frame % 11 == 0;
    made.history->FrameEnded(frame, figures);
    made.reduction.Follow(made.history->Figures());
  }
  return made;
}

void BM_TimelineRefresh(benchmark::State& state) {
  Kept& kept = HistoryOf(state.range(0));
  TimelineView view;
  for (auto _ : state) {
    kept.reduction.Follow(kept.history->Figures());
    kept.reduction.FillColumns(kTimelineColumns, view);
    benchmark::DoNotOptimize(view.population.data());
    benchmark::DoNotOptimize(view.deaths.data());
  }
}
BENCHMARK(BM_TimelineRefresh)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMicrosecond);

void BM_TimelineByWalk(benchmark::State& state) {
  Kept& kept = HistoryOf(state.range(0));
  std::vector<std::uint16_t> population;
  std::vector<std::uint32_t> food;
  for (auto _ : state) {
    population.assign(kTimelineColumns, 0);
    food.assign(kTimelineColumns, 0);
    const TimelineColumns layout(kTimelineColumns, kept.history->LastFrame());
    kept.history->Figures().ForEachSpan([&](const FigureSpan& span) {
      for (std::size_t c = layout.ColumnOf(span.first); c <= layout.ColumnOf(span.last); ++c) {
        population[c] = std::max(population[c], span.figures.population);
        food[c] = std::max(food[c], span.figures.food);
      }
    });
    benchmark::DoNotOptimize(population.data());
  }
}
BENCHMARK(BM_TimelineByWalk)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
