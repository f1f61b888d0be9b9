#pragma once
// The run-time's generator held in a local for a stretch of draws, and draws repeated until
// one stands: the same values and states as drawing one at a time with Random, in
// fewer steps that wait on one another.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "gfx/runtime.h"

namespace zot {

namespace random_internal {
constexpr std::uint32_t kFactor = 134775813u;
constexpr int kLongestBlock = 4;

// The state k draws after a state s is s * kFactorAfter[k] + kIncrementAfter[k].
struct SkipAhead {
  std::uint32_t factor[kLongestBlock + 1] = {};
  std::uint32_t increment[kLongestBlock + 1] = {};
  constexpr SkipAhead() {
    factor[0] = 1;
    for (int k = 1; k <= kLongestBlock; ++k) {
      factor[k] = factor[k - 1] * kFactor;
      increment[k] = increment[k - 1] * kFactor + 1u;
    }
  }
};
constexpr SkipAhead kSkipAhead;

// a when a is at least threshold, b otherwise. On x86-64 a conditional move: the compiler
// would branch instead, and the branch would guess wrong about half the time.
[[gnu::always_inline]] inline std::uint32_t KeepIfAtLeast(std::uint32_t a, std::uint32_t threshold,
                                                          std::uint32_t b) {
#if defined(__x86_64__)
  __asm__("cmpl %[threshold], %[a]\n\tcmovael %[a], %[b]"
          : [b] "+r"(b)
          : [a] "r"(a), [threshold] "r"(threshold)
          : "cc");
  return b;
#else
  return a >= threshold ? a : b;
#endif
}

// The first of states[Begin..End) at least threshold, or the last of them: a tree of
// selections, so that the last state waits on few of them.
template <int Begin, int End>
[[gnu::always_inline]] inline std::uint32_t FirstAtLeast(const std::uint32_t* states,
                                                         std::uint32_t threshold) {
  if constexpr (End - Begin == 1) {
    return states[Begin];
  } else {
    constexpr int middle = (Begin + End + 1) / 2;
    return KeepIfAtLeast(FirstAtLeast<Begin, middle>(states, threshold), threshold,
                         FirstAtLeast<middle, End>(states, threshold));
  }
}

inline std::uint16_t Scaled(std::uint32_t state, std::uint32_t range) {
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(state) * range) >> 32);
}
}  // namespace random_internal

// Draws of Random(n) repeated until one, read as a signed 16-bit number, exceeds low: set
// up once for many such draws, which a HeldGenerator makes. When no draw can exceed low,
// nothing is drawn and the draw gives `otherwise` instead of drawing for ever.
class RandomAbove {
 public:
  RandomAbove(int n, std::int16_t low, std::int16_t otherwise)
      : n_(n), range_(static_cast<std::uint32_t>(n) & 0xFFFFu), low_(low), otherwise_(otherwise) {
    // The largest draw that reads as itself; draws of 32768 and more read as negative.
    const std::int32_t highest = range_ == 0 ? 0 : std::min<std::int32_t>(range_ - 1, 32767);
    if (highest <= low) {
      kind_ = kNone;
    } else if (range_ > 32768u) {
      // No single bound on the state says which of these draws stand.
      kind_ = kOneAtATime;
    } else if (low < 0) {
      kind_ = kEvery;
    } else {
      // A draw stands exactly when the state it leaves is at least this threshold, since
      // the draw grows with the state; that one can stand keeps it below 2^32.
      threshold_ = static_cast<std::uint32_t>(
          (((static_cast<std::uint64_t>(low) + 1u) << 32) + range_ - 1u) / range_);
      // States drawn at once: more the fewer draws stand, so that a block seldom holds
      // none that stands, and fewer the more stand, so that a block does not wait long.
      const std::uint64_t standing = range_ - 1u - static_cast<std::uint32_t>(low);
      kind_ = 5 * standing >= 3 * range_ ? 2 : 10 * standing >= 3 * range_ ? 3 : 4;
    }
  }

  bool CanStand() const { return kind_ != kNone; }

 private:
  friend class HeldGenerator;
  static constexpr int kNone = -1;
  static constexpr int kOneAtATime = 0;
  static constexpr int kEvery = 1;  // above it: the number of states drawn at once

  int n_;
  std::uint32_t range_;
  std::int16_t low_;
  std::int16_t otherwise_;
  std::uint32_t threshold_ = 0;
  int kind_ = kNone;
};

// The generator taken into a local for a stretch of draws in which nothing else draws, so
// that its state stays in a register instead of going through memory at every draw; the
// state and the count of draws go back when it ends. Its draws are those of Random.
class HeldGenerator {
 public:
  HeldGenerator() : state_(RandSeed) {}
  ~HeldGenerator() { RandSeed = state_; }
  HeldGenerator(const HeldGenerator&) = delete;
  HeldGenerator& operator=(const HeldGenerator&) = delete;

  std::uint16_t Random(int n) {
    state_ = state_ * random_internal::kFactor + 1u;
    return random_internal::Scaled(state_, static_cast<std::uint32_t>(n) & 0xFFFFu);
  }

  // The first draw that stands, leaving the state that drawing one at a time would. Inlined
  // into the caller's loop, so that the state stays in a register between its calls.
  [[gnu::always_inline]] std::int16_t Draw(const RandomAbove& draws) {
    // Tests in the order of how often each kind comes.
    const int kind = draws.kind_;
    if (kind > RandomAbove::kEvery) {
      if (kind == 2) return DrawInBlocks<2>(draws);
      if (kind == 3) return DrawInBlocks<3>(draws);
      return DrawInBlocks<4>(draws);
    }
    if (kind == RandomAbove::kEvery) return static_cast<std::int16_t>(Random(draws.n_));
    if (kind == RandomAbove::kNone) return draws.otherwise_;
    std::int16_t value;
    do {
      value = static_cast<std::int16_t>(Random(draws.n_));
    } while (value <= draws.low_);
    return value;
  }

 private:
  // Count states at a time, each computed straight from the state before them, so that
  // the draws do not wait on one another nor on a guess of which of them stands.
  template <int Count>
  [[gnu::always_inline]] std::int16_t DrawInBlocks(const RandomAbove& draws) {
    return DrawInBlocks(draws, std::make_integer_sequence<int, Count>());
  }

  template <int... K>
  [[gnu::always_inline]] std::int16_t DrawInBlocks(const RandomAbove& draws,
                                                   std::integer_sequence<int, K...>) {
    using namespace random_internal;
    constexpr int count = sizeof...(K);
    static_assert(count <= kLongestBlock);
    const std::uint32_t threshold = draws.threshold_;
    for (;;) {
      const std::uint32_t states[] = {state_ * kSkipAhead.factor[K + 1] +
                                      kSkipAhead.increment[K + 1]...};
      const std::uint32_t chosen = FirstAtLeast<0, count>(states, threshold);
      if (chosen >= threshold) {
        state_ = chosen;
        return static_cast<std::int16_t>(Scaled(chosen, draws.range_));
      }
      state_ = states[count - 1];
    }
  }

  std::uint32_t state_;
};

}  // namespace zot
