#pragma once
// Draws of the run-time's generator repeated until one stands, made from its states
// worked out ahead: the same values and states as drawing one at a time with Random, but
// with nothing that waits on a guess of how many draws a value takes.
#include <bit>
#include <cstdint>

#include "gfx/platform_world.h"
#include "gfx/runtime.h"

namespace zot {

// Draws of Random(n) repeated until one, read as a signed 16-bit number, exceeds low.
class RandomAbove {
 public:
  RandomAbove(int n, std::int16_t low);

  // Whether some draw can exceed low at all.
  bool CanStand() const { return kind_ != Kind::kNone; }
  // Whether a bound on the state says which draws stand, which DrawsInTurn needs.
  bool HasThreshold() const { return kind_ == Kind::kThreshold; }

 private:
  friend class DrawsInTurn;
  enum class Kind { kNone, kOneAtATime, kThreshold };
  std::uint32_t range_;
  Kind kind_;
  // A draw stands exactly when the state it leaves is at least this: the draw grows with
  // the state. 0 when every draw stands.
  std::uint32_t threshold_ = 0;
};

// Draws above two bounds, both with a threshold (HasThreshold), taken in any order (the
// probes take them in turn), for a stretch in which nothing else draws. The generator's states are
// made 64 at a time, together with which of them stand for each bound; a draw then finds its state
// among the unused ones with a bit scan. When the draws end, the generator is left at the last one
// made.
class DrawsInTurn {
 public:
  // Where the states made ahead are kept: by the caller, apart from the draws' own
  // fields, which then stay in registers while draws are made.
  using States = std::uint32_t[64];

  DrawsInTurn(States& states, const RandomAbove& first, const RandomAbove& second)
      : threshold_{first.threshold_, second.threshold_},
        range_{first.range_, second.range_},
        current_(Platform().RandSeed),
        last_(Platform().RandSeed),
        states_(states) {}
  ~DrawsInTurn() { Platform().RandSeed = current_; }
  DrawsInTurn(const DrawsInTurn&) = delete;
  DrawsInTurn& operator=(const DrawsInTurn&) = delete;

  // The next draw above the first (Bound 0) or the second (Bound 1) bound.
  template <int Bound>
  [[gnu::always_inline]] std::int16_t Draw() {
    for (;;) {
      const std::uint64_t open = standing_[Bound] & unused_;
      if (open != 0) [[likely]] {
        const int k = std::countr_zero(open);
        unused_ = ~std::uint64_t{1} << k;  // the states up to k are drawn
        current_ = states_[k];
        return static_cast<std::int16_t>((static_cast<std::uint64_t>(current_) * range_[Bound]) >>
                                         32);
      }
      MakeStates();  // none of the rest stands: they are drawn too
    }
  }

 private:
  struct Standing {
    std::uint64_t first, second;
  };
  // The 64 states after `last` into `states`, and which of them stand for each threshold.
  // It cannot throw, which the web page's calls need to know to be direct ones.
  static Standing StatesAfter(std::uint32_t last, std::uint32_t firstThreshold,
                              std::uint32_t secondThreshold, States& states) noexcept;

  [[gnu::always_inline]] void MakeStates() {
    const Standing standing = StatesAfter(last_, threshold_[0], threshold_[1], states_);
    standing_[0] = standing.first;
    standing_[1] = standing.second;
    unused_ = ~std::uint64_t{0};
    last_ = states_[63];
  }

  std::uint32_t threshold_[2];
  std::uint32_t range_[2];
  std::uint32_t current_;  // the state of the last draw
  std::uint32_t last_;     // the last state made
  std::uint64_t standing_[2] = {0, 0};
  std::uint64_t unused_ = 0;
  States& states_;
};

// Test seam: the most states that making states ahead puts in one vector register (8, 4,
// or 1 for none); the processor's widest is used up to that.
void LimitStateVectors(int lanes);

}  // namespace zot
