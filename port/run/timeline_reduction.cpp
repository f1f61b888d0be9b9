#include "port/run/timeline_reduction.h"

#include <algorithm>
#include <limits>

#include "port/displays/timeline_columns.h"

namespace zot {

namespace {
// Added up, held at the most a count can say.
std::uint32_t Added(std::uint32_t a, std::uint64_t b) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(a + b, std::numeric_limits<std::uint32_t>::max()));
}

std::uint64_t DeathsOf(const KeptFigures& figures) {
  return std::uint64_t{figures.deathsHunger} + figures.deathsAge + figures.deathsFight +
         figures.deathsField;
}
}  // namespace

void TimelineReduction::Follow(const FigureSeries& series) {
  const long long last = series.LastFrame();
  const std::size_t entries = series.Entries();
  if (last == lastFrame_ && entries == entries_) return;
  // One frame more, after frames jumped over or not: its entry is the last.
  const bool oneFrameMore =
      last > lastFrame_ && (entries == entries_ + 1 || entries == entries_ + 2);
  const std::optional<FigureSpan> newest = oneFrameMore ? series.LastSpan() : std::nullopt;
  // Two entries more are frames jumped over and the new frame, or two new frames (followed
  // late), which only a rebuild takes in whole.
  const bool jumpedOver = entries == entries_ + 2 && newest && newest->first > lastFrame_ + 1 &&
                          !series.SpanOf(lastFrame_ + 1);
  if (!newest || newest->first != newest->last || newest->last != last ||
      (entries == entries_ + 1 && last != lastFrame_ + 1) ||
      (entries == entries_ + 2 && !jumpedOver)) {
    Rebuild(series);
    return;
  }
  Put(*newest);
  BringUpToDate();
  lastFrame_ = last;
  entries_ = entries;
  ++changes_;
}

void TimelineReduction::Rebuild(const FigureSeries& series) {
  lastFrame_ = series.LastFrame();
  entries_ = series.Entries();
  span_ = 1;
  while (lastFrame_ > kBuckets * span_) span_ *= 2;
  population_.clear();
  food_.clear();
  births_.clear();
  deaths_.clear();
  Resize(static_cast<std::size_t>((lastFrame_ + span_ - 1) / span_));
  series.ForEachSpan([&](const FigureSpan& span) { Put(span); });
  changedFrom_ = 0;
  BringUpToDate();
  ++changes_;
}

void TimelineReduction::Resize(std::size_t buckets) {
  population_.resize(buckets, 0);
  food_.resize(buckets, 0);
  births_.resize(buckets, 0);
  deaths_.resize(buckets, 0);
}

void TimelineReduction::Put(const FigureSpan& span) {
  while (span.last > kBuckets * span_) Widen();
  const auto needed = static_cast<std::size_t>((span.last + span_ - 1) / span_);
  if (population_.size() < needed) Resize(needed);
  const auto first = static_cast<std::size_t>((span.first - 1) / span_);
  changedFrom_ = std::min(changedFrom_, first);
  for (auto b = first; b < needed; ++b) {
    population_[b] = std::max(population_[b], span.figures.population);
    food_[b] = std::max(food_[b], span.figures.food);
  }
  births_[needed - 1] = Added(births_[needed - 1], span.figures.births);
  deaths_[needed - 1] = Added(deaths_[needed - 1], DeathsOf(span.figures));
}

// The span doubles: bucket b takes in the two that were 2b and 2b + 1.
void TimelineReduction::Widen() {
  const std::size_t halved = (population_.size() + 1) / 2;
  for (std::size_t b = 0; b < halved; ++b) {
    const std::size_t second = std::min(2 * b + 1, population_.size() - 1);
    population_[b] = std::max(population_[2 * b], population_[second]);
    food_[b] = std::max(food_[2 * b], food_[second]);
    const bool pair = second != 2 * b;
    births_[b] = Added(births_[2 * b], pair ? births_[second] : 0);
    deaths_[b] = Added(deaths_[2 * b], pair ? deaths_[second] : 0);
  }
  Resize(halved);
  span_ *= 2;
  changedFrom_ = 0;
}

void TimelineReduction::BringUpToDate() {
  const std::size_t buckets = population_.size();
  pairPopulation_.resize(buckets);
  pairFood_.resize(buckets);
  fourPopulation_.resize(buckets);
  fourFood_.resize(buckets);
  birthsBefore_.resize(buckets + 1);
  deathsBefore_.resize(buckets + 1);
  const std::size_t from = std::min(changedFrom_, buckets);
  for (std::size_t b = from > 0 ? from - 1 : 0; b < buckets; ++b) {
    const std::size_t next = std::min(b + 1, buckets - 1);
    pairPopulation_[b] = std::max(population_[b], population_[next]);
    pairFood_[b] = std::max(food_[b], food_[next]);
  }
  for (std::size_t b = from > 3 ? from - 3 : 0; b < buckets; ++b) {
    const std::size_t third = std::min(b + 2, buckets - 1);
    fourPopulation_[b] = std::max(pairPopulation_[b], pairPopulation_[third]);
    fourFood_[b] = std::max(pairFood_[b], pairFood_[third]);
  }
  for (std::size_t b = from; b < buckets; ++b) {
    birthsBefore_[b + 1] = birthsBefore_[b] + births_[b];
    deathsBefore_[b + 1] = deathsBefore_[b] + deaths_[b];
  }
  changedFrom_ = buckets;
}

// Over fours from the first bucket, the last four ending at the last bucket; over two pairs
// likewise below four buckets.
template <typename Figure>
static Figure Highest(const std::vector<Figure>& single, const std::vector<Figure>& pairs,
                      const std::vector<Figure>& fours, std::size_t first, std::size_t last) {
  const std::size_t count = last - first + 1;
  if (count == 1) return single[first];
  if (count < 4) return std::max(pairs[first], pairs[last - 1]);
  Figure highest = fours[last - 3];
  for (std::size_t b = first; b + 3 < last; b += 4) highest = std::max(highest, fours[b]);
  return highest;
}

std::uint16_t TimelineReduction::HighestPopulation(std::size_t first, std::size_t last) const {
  return Highest(population_, pairPopulation_, fourPopulation_, first, last);
}

std::uint32_t TimelineReduction::HighestFood(std::size_t first, std::size_t last) const {
  return Highest(food_, pairFood_, fourFood_, first, last);
}

void TimelineReduction::FillColumns(std::size_t columns, std::vector<std::uint16_t>& population,
                                    std::vector<std::uint32_t>& food) const {
  Fill(columns, population, food, nullptr, nullptr);
}

void TimelineReduction::FillColumns(std::size_t columns, TimelineView& view) const {
  Fill(columns, view.population, view.food, &view.births, &view.deaths);
}

// Column by column, each taking the buckets its frames meet: a division a column, and the
// buckets seen once each but where a column's ends share one. The births and deaths of a
// bucket go to the column of its last frame.
void TimelineReduction::Fill(std::size_t columns, std::vector<std::uint16_t>& population,
                             std::vector<std::uint32_t>& food, std::vector<std::uint32_t>* births,
                             std::vector<std::uint32_t>* deaths) const {
  population.clear();
  food.clear();
  if (births) births->clear();
  if (deaths) deaths->clear();
  if (lastFrame_ <= 0 || columns < 1) return;
  population.assign(columns, 0);
  food.assign(columns, 0);
  if (births) births->assign(columns, 0);
  if (deaths) deaths->assign(columns, 0);
  const TimelineColumns layout(columns, lastFrame_);
  const long long buckets = static_cast<long long>(population_.size());
  long long before = 0;  // the frames before column c
  for (std::size_t c = 0; c < columns; ++c) {
    const long long through = layout.FramesBefore(c + 1);
    if (through > before) {
      const auto first = static_cast<std::size_t>(before / span_);
      const auto last = static_cast<std::size_t>(std::min((through - 1) / span_, buckets - 1));
      population[c] = HighestPopulation(first, last);
      food[c] = HighestFood(first, last);
      // The buckets that end in the column: those whose span ends by `through`, and the
      // last, which ends at the last frame.
      if (births && deaths) {
        const long long endsBy = through == lastFrame_ ? buckets - 1 : through / span_ - 1;
        if (endsBy >= static_cast<long long>(first)) {
          const auto end = static_cast<std::size_t>(endsBy) + 1;
          (*births)[c] = Added(0, birthsBefore_[end] - birthsBefore_[first]);
          (*deaths)[c] = Added(0, deathsBefore_[end] - deathsBefore_[first]);
        }
      }
    }
    before = through;
  }
}

}  // namespace zot
