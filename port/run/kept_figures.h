#pragma once
// The figures of a session's frames as its history keeps them: each frame's own, 16 bytes
// and the frame's number, while the room they have allows. Past it the older half of them is
// kept coarser, two neighbouring entries at a time merged into one that holds the highest
// population and food of its frames and their births and deaths added up: what the timeline
// draws of them, a column of which covers many frames of a long session. The newer half is
// never merged, so that the frames just played keep their own figures. Frames that a session
// jumped over (a state loaded far on) take no room and have no figures.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "common/frame_figures.h"

namespace zot {

// One frame's figures as the history keeps them, in 16 bytes, or those of a stretch of frames:
// the food in 32 bits (a field has more pixels than 16 count), the population (at most 500)
// and every change of the population in 16, each cut at 65,535.
struct KeptFigures {
  std::uint32_t food = 0;
  std::uint16_t population = 0;
#define ZOT_KEPT_CHANGE(member, ...) std::uint16_t member = 0;
  ZOT_POPULATION_CHANGES(ZOT_KEPT_CHANGE)
#undef ZOT_KEPT_CHANGE
};
// The history's budget counts these bytes a frame: a count added to the list needs room here.
static_assert(sizeof(KeptFigures) == 16);

// The most food a frame's figures can hold: the value above it marks frames jumped over.
constexpr std::uint32_t kMostKeptFood = std::numeric_limits<std::uint32_t>::max() - 1;

// A stretch of frames, first to last, and the figures kept for it.
struct FigureSpan {
  long long first = 0;
  long long last = 0;
  KeptFigures figures;
};

class FigureSeries {
 public:
  // The figures of the frame after LastFrame(), or of a later one: the frames between were
  // jumped over.
  void Add(long long frame, const KeptFigures& figures);
  // Drops what was kept past the frame; an entry of many frames cut short keeps its figures.
  void CutAfter(long long frame);
  // Merges neighbouring entries of the older half, the shortest stretches first, until it
  // holds half as many; false when none could be merged (too few entries, or only frames
  // jumped over between them).
  bool Coarsen();
  void Clear();

  // The last frame kept; the frames from 1 to it are kept or were jumped over.
  long long LastFrame() const { return lastFrame_; }
  std::size_t Entries() const { return size_; }
  // The memory the series takes.
  std::size_t Bytes() const;
  // The stretch of frames kept that holds the frame; nothing for a frame not kept.
  std::optional<FigureSpan> SpanOf(long long frame) const;
  // The newest stretch kept; nothing when none is, or when it holds frames jumped over.
  std::optional<FigureSpan> LastSpan() const {
    if (size_ == 0 || JumpedOver(size_ - 1)) return std::nullopt;
    return Span(size_ - 1);
  }
  // Calls visit(const FigureSpan&) with every stretch kept, from the oldest on.
  template <typename Visit>
  void ForEachSpan(Visit visit) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (!JumpedOver(i)) visit(Span(i));
    }
  }

 private:
  // An entry's frames run from its first to the frame before the next entry's first.
  struct Entry {
    long long first = 0;
    KeptFigures figures;
  };
  // The entries are kept in blocks of a fixed size, so that growing the series never needs
  // a second copy of it.
  static constexpr std::size_t kBlockEntries = 2048;

  Entry& At(std::size_t i) { return blocks_[i / kBlockEntries][i % kBlockEntries]; }
  const Entry& At(std::size_t i) const { return blocks_[i / kBlockEntries][i % kBlockEntries]; }
  bool JumpedOver(std::size_t i) const { return At(i).figures.food > kMostKeptFood; }
  FigureSpan Span(std::size_t i) const;
  void Push(const Entry& entry);
  void Resize(std::size_t entries);  // to at most the entries there are

  std::vector<std::unique_ptr<Entry[]>> blocks_;
  std::size_t size_ = 0;
  long long lastFrame_ = 0;
};

}  // namespace zot
