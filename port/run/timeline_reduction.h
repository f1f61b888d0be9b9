#pragma once
// The timeline's figures kept up to date as frames end, at a cost that does not grow with the
// session: the history's stretches of frames go into buckets of a fixed number of frames each
// (a power of two), each holding the highest population and food of the stretches it meets.
// When the frames outgrow the buckets, their span doubles and neighbouring pairs merge; when
// the history's figures change otherwise (kept coarser, a branch cut, stopped) the buckets are
// made again from them, at a cost bounded by the figures' budget. The columns the timeline
// draws are then made from the buckets, a bucket going into every column it meets. With no
// more frames than buckets, a bucket is one frame and the columns are those of the history's
// stretches themselves; beyond, a column may take in the figures of a bucket's frames past its
// ends, fewer than half a column's. The births and deaths are added up instead, each
// stretch's in the bucket of its last frame and each bucket's in the column of its last
// frame, so that every birth and death is counted once. So that a column costs the same
// however many buckets it takes in, each bucket also keeps the highest figures of the two and
// the four buckets from it on and the births and deaths of the buckets before it, brought up
// to date from the first bucket a change touched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "port/displays/display_backend.h"
#include "port/run/kept_figures.h"

namespace zot {

class TimelineReduction {
 public:
  // The buckets: two to four a column of the window's panel.
  static constexpr long long kBuckets = 2560;

  // Takes in what the series kept since the last call: a new frame's figures at a cost that
  // does not depend on the frames before, anything else by making the buckets again.
  void Follow(const FigureSeries& series);
  // Makes the buckets from every stretch of the series.
  void Rebuild(const FigureSeries& series);

  // Each column's highest population and food, the frames 1 to LastFrame() spread over the
  // columns as timeline_columns.h spreads them; nothing without frames or columns.
  void FillColumns(std::size_t columns, std::vector<std::uint16_t>& population,
                   std::vector<std::uint32_t>& food) const;
  // The view's population, food, births and deaths, in as many columns.
  void FillColumns(std::size_t columns, TimelineView& view) const;

  long long LastFrame() const { return lastFrame_; }
  // The frames a bucket holds.
  long long FramesPerBucket() const { return span_; }
  // Grows with every change to the buckets, so that a display's copy can be known current.
  std::uint64_t Changes() const { return changes_; }

 private:
  void Put(const FigureSpan& span);
  void Widen();
  void Resize(std::size_t buckets);
  // The pairs', fours' and sums' entries from the first bucket changed on.
  void BringUpToDate();
  // The highest figures of buckets first to last.
  std::uint16_t HighestPopulation(std::size_t first, std::size_t last) const;
  std::uint32_t HighestFood(std::size_t first, std::size_t last) const;
  void Fill(std::size_t columns, std::vector<std::uint16_t>& population,
            std::vector<std::uint32_t>& food, std::vector<std::uint32_t>* births,
            std::vector<std::uint32_t>* deaths) const;

  long long span_ = 1;
  std::vector<std::uint16_t> population_;  // bucket b holds frames b * span_ + 1 to (b + 1) * span_
  std::vector<std::uint32_t> food_;
  std::vector<std::uint32_t> births_;
  std::vector<std::uint32_t> deaths_;
  // Bucket b's pair holds the highest of buckets b and b + 1, its four those of b to b + 3
  // (fewer at the end); the sums, one more than the buckets, the births and deaths before b.
  std::vector<std::uint16_t> pairPopulation_, fourPopulation_;
  std::vector<std::uint32_t> pairFood_, fourFood_;
  std::vector<std::uint64_t> birthsBefore_, deathsBefore_;
  std::size_t changedFrom_ = 0;  // the first bucket changed since BringUpToDate
  long long lastFrame_ = 0;
  std::size_t entries_ = 0;  // the series' entries taken in
  std::uint64_t changes_ = 0;
};

}  // namespace zot
