#include "port/run/timeline_reduction.h"

#include <algorithm>

#include "port/displays/timeline_columns.h"

namespace zot {

void TimelineReduction::Follow(const FigureSeries& series) {
  const long long last = series.LastFrame();
  const std::size_t entries = series.Entries();
  if (last == lastFrame_ && entries == entries_) return;
  // One frame more, after frames jumped over or not: its entry is the last.
  const bool oneFrameMore =
      last > lastFrame_ && (entries == entries_ + 1 || entries == entries_ + 2);
  const std::optional<FigureSpan> newest = oneFrameMore ? series.LastSpan() : std::nullopt;
  if (!newest || newest->first != newest->last || newest->last != last ||
      (entries == entries_ + 1 && last != lastFrame_ + 1)) {
    Rebuild(series);
    return;
  }
  Put(*newest);
  lastFrame_ = last;
  entries_ = entries;
  ++changes_;
}

void TimelineReduction::Rebuild(const FigureSeries& series) {
  lastFrame_ = series.LastFrame();
  entries_ = series.Entries();
  span_ = 1;
  while (lastFrame_ > kBuckets * span_) span_ *= 2;
  population_.assign(static_cast<std::size_t>((lastFrame_ + span_ - 1) / span_), 0);
  food_.assign(population_.size(), 0);
  series.ForEachSpan([&](const FigureSpan& span) { Put(span); });
  ++changes_;
}

void TimelineReduction::Put(const FigureSpan& span) {
  while (span.last > kBuckets * span_) Widen();
  const auto needed = static_cast<std::size_t>((span.last + span_ - 1) / span_);
  if (population_.size() < needed) {
    population_.resize(needed, 0);
    food_.resize(needed, 0);
  }
  for (auto b = static_cast<std::size_t>((span.first - 1) / span_); b < needed; ++b) {
    population_[b] = std::max(population_[b], span.figures.population);
    food_[b] = std::max(food_[b], span.figures.food);
  }
}

// The span doubles: bucket b takes in the two that were 2b and 2b + 1.
void TimelineReduction::Widen() {
  const std::size_t halved = (population_.size() + 1) / 2;
  for (std::size_t b = 0; b < halved; ++b) {
    const std::size_t second = std::min(2 * b + 1, population_.size() - 1);
    population_[b] = std::max(population_[2 * b], population_[second]);
    food_[b] = std::max(food_[2 * b], food_[second]);
  }
  population_.resize(halved);
  food_.resize(halved);
  span_ *= 2;
}

// Column by column, each taking the buckets its frames meet: a division a column, and the
// buckets seen once each but where a column's ends share one.
void TimelineReduction::FillColumns(std::size_t columns, std::vector<std::uint16_t>& population,
                                    std::vector<std::uint32_t>& food) const {
  population.clear();
  food.clear();
  if (lastFrame_ <= 0 || columns < 1) return;
  population.assign(columns, 0);
  food.assign(columns, 0);
  const TimelineColumns layout(columns, lastFrame_);
  const long long buckets = static_cast<long long>(population_.size());
  long long before = 0;  // the frames before column c
  for (std::size_t c = 0; c < columns; ++c) {
    const long long through = layout.FramesBefore(c + 1);
    if (through > before) {
      const long long lastBucket = std::min((through - 1) / span_, buckets - 1);
      std::uint16_t highestPopulation = 0;
      std::uint32_t highestFood = 0;
      for (long long b = before / span_; b <= lastBucket; ++b) {
        highestPopulation = std::max(highestPopulation, population_[static_cast<std::size_t>(b)]);
        highestFood = std::max(highestFood, food_[static_cast<std::size_t>(b)]);
      }
      population[c] = highestPopulation;
      food[c] = highestFood;
    }
    before = through;
  }
}

}  // namespace zot
