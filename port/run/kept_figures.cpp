#include "port/run/kept_figures.h"

#include <algorithm>

namespace zot {

namespace {
// The timeline draws 640 columns: a series merged below this many entries would show less.
constexpr std::size_t kFewestEntries = 2048;

std::uint16_t Added(std::uint16_t a, std::uint16_t b) {
  return static_cast<std::uint16_t>(std::min<unsigned>(unsigned{a} + b, 65535));
}

KeptFigures Merged(const KeptFigures& a, const KeptFigures& b) {
  KeptFigures merged{.food = std::max(a.food, b.food),
                     .population = std::max(a.population, b.population)};
#define ZOT_ADD_CHANGE(member, ...) merged.member = Added(a.member, b.member);
  ZOT_POPULATION_CHANGES(ZOT_ADD_CHANGE)
#undef ZOT_ADD_CHANGE
  return merged;
}
}  // namespace

void FigureSeries::Push(const Entry& entry) {
  if (size_ == blocks_.size() * kBlockEntries) {
    blocks_.push_back(std::make_unique<Entry[]>(kBlockEntries));
  }
  At(size_++) = entry;
}

void FigureSeries::Resize(std::size_t entries) {
  size_ = std::min(size_, entries);
  blocks_.resize((size_ + kBlockEntries - 1) / kBlockEntries);
}

void FigureSeries::Add(long long frame, const KeptFigures& figures) {
  if (frame > lastFrame_ + 1) {
    Push({lastFrame_ + 1, {.food = kMostKeptFood + 1}});  // the frames jumped over
  }
  Push({frame, figures});
  lastFrame_ = frame;
}

void FigureSeries::CutAfter(long long frame) {
  if (frame >= lastFrame_) return;
  // The entries that begin at or before the frame stay.
  std::size_t low = 0;
  std::size_t high = size_;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (At(middle).first <= frame) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  Resize(low);
  lastFrame_ = std::max(frame, 0LL);
}

void FigureSeries::Clear() {
  Resize(0);
  blocks_.shrink_to_fit();
  lastFrame_ = 0;
}

std::size_t FigureSeries::Bytes() const {
  return blocks_.size() * kBlockEntries * sizeof(Entry) +
         blocks_.capacity() * sizeof(std::unique_ptr<Entry[]>);
}

FigureSpan FigureSeries::Span(std::size_t i) const {
  const long long last = i + 1 < size_ ? At(i + 1).first - 1 : lastFrame_;
  return {At(i).first, last, At(i).figures};
}

std::optional<FigureSpan> FigureSeries::SpanOf(long long frame) const {
  if (frame < 1 || frame > lastFrame_ || size_ == 0) return std::nullopt;
  std::size_t low = 0;
  std::size_t high = size_;
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (At(middle).first <= frame ? low : high) = middle;
  }
  if (At(low).first > frame || JumpedOver(low)) return std::nullopt;
  return Span(low);
}

// Passes over the older half, each merging neighbours whose frames together are at most so
// many, twice as many as the pass before, until half its entries are gone; the newer half
// then moves down after it. Entries of frames jumped over are never merged.
bool FigureSeries::Coarsen() {
  if (size_ < kFewestEntries) return false;
  const std::size_t older = size_ / 2;
  const long long newerFirst = At(older).first;
  const std::size_t goal = older / 2;
  long long shortest = lastFrame_;
  for (std::size_t i = 0; i < older; ++i) {
    const long long next = i + 1 < older ? At(i + 1).first : newerFirst;
    if (!JumpedOver(i)) shortest = std::min(shortest, next - At(i).first);
  }
  std::size_t kept = older;
  for (long long most = 2 * shortest; kept > goal;) {
    std::size_t written = 0;
    std::size_t merged = 0;
    for (std::size_t i = 0; i < kept; ++written) {
      // The pair's frames run from the first's first to the frame before the entry after it;
      // the entries from i on are as they were, for every entry written lies before i.
      const bool pair = i + 1 < kept && kept - merged > goal && !JumpedOver(i) &&
                        !JumpedOver(i + 1) &&
                        (i + 2 < kept ? At(i + 2).first : newerFirst) - At(i).first <= most;
      if (pair) {
        At(written) = {At(i).first, Merged(At(i).figures, At(i + 1).figures)};
        i += 2;
        ++merged;
      } else {
        At(written) = At(i);
        ++i;
      }
    }
    kept = written;
    if (merged == 0 && most > lastFrame_) break;  // every pair left has frames jumped over
    if (most <= lastFrame_) most *= 2;
  }
  if (kept == older) return false;
  for (std::size_t i = older; i < size_; ++i) At(kept + i - older) = At(i);
  Resize(kept + size_ - older);
  return true;
}

}  // namespace zot
