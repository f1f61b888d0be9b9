#include "gfx/draws_ahead.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace zot {

namespace {
constexpr std::uint32_t kFactor = 134775813u;

// The state k draws after a state s is s * factor[k] + increment[k].
struct SkipAhead {
  std::uint32_t factor[5] = {};
  std::uint32_t increment[5] = {};
  constexpr SkipAhead() {
    factor[0] = 1;
    for (int k = 1; k <= 4; ++k) {
      factor[k] = factor[k - 1] * kFactor;
      increment[k] = increment[k - 1] * kFactor + 1u;
    }
  }
};
constexpr SkipAhead kSkip;
}  // namespace

RandomAbove::RandomAbove(int n, std::int16_t low)
    : range_(static_cast<std::uint32_t>(n) & 0xFFFFu) {
  // The largest draw that reads as itself; draws of 32768 and more read as negative.
  const std::int32_t highest = range_ == 0 ? 0 : std::min<std::int32_t>(range_ - 1, 32767);
  if (highest <= low) {
    kind_ = Kind::kNone;
  } else if (range_ > 32768u) {
    kind_ = Kind::kOneAtATime;  // no single bound on the state says which of these stand
  } else {
    kind_ = Kind::kThreshold;
    if (low >= 0) {
      // That some draw stands keeps the threshold below 2^32.
      threshold_ = static_cast<std::uint32_t>(
          (((static_cast<std::uint64_t>(low) + 1u) << 32) + range_ - 1u) / range_);
    }
  }
}

// Four interleaved runs of states, each four draws apart: the states of one step do not
// wait on one another.
DrawsInTurn::Standing DrawsInTurn::StatesAfter(std::uint32_t last, std::uint32_t firstThreshold,
                                               std::uint32_t secondThreshold,
                                               States& states) noexcept {
  std::uint32_t run[4];
  for (int k = 0; k < 4; ++k) run[k] = last * kSkip.factor[k + 1] + kSkip.increment[k + 1];
  std::uint64_t belowFirst = 0;
  std::uint64_t belowSecond = 0;
#if defined(__SSE2__)
  // Four states to a register; unsigned comparisons as signed ones with the top bit flipped.
  const __m128i factor = _mm_set1_epi32(static_cast<int>(kSkip.factor[4]));
  const __m128i factorOdd = _mm_srli_epi64(factor, 32);
  const __m128i increment = _mm_set1_epi32(static_cast<int>(kSkip.increment[4]));
  const __m128i top = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128i first = _mm_set1_epi32(static_cast<int>(firstThreshold ^ 0x80000000u));
  const __m128i second = _mm_set1_epi32(static_cast<int>(secondThreshold ^ 0x80000000u));
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run));
  for (int j = 0; j < 64; j += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(states + j), v);
    const __m128i flipped = _mm_xor_si128(v, top);
    const auto below = [&](__m128i threshold) {
      return static_cast<std::uint64_t>(
          _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(threshold, flipped))));
    };
    belowFirst |= below(first) << j;
    belowSecond |= below(second) << j;
    // 32-bit products of each lane: the even lanes and the odd ones, put back together.
    const __m128i even = _mm_mul_epu32(v, factor);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(v, 32), factorOdd);
    v = _mm_add_epi32(_mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                         _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0))),
                      increment);
  }
#elif defined(__wasm_simd128__)
  const auto splat = [](std::uint32_t value) {
    return wasm_i32x4_splat(static_cast<std::int32_t>(value));
  };
  const v128_t factor = splat(kSkip.factor[4]);
  const v128_t increment = splat(kSkip.increment[4]);
  const v128_t first = splat(firstThreshold);
  const v128_t second = splat(secondThreshold);
  v128_t v = wasm_v128_load(run);
  for (int j = 0; j < 64; j += 4) {
    wasm_v128_store(states + j, v);
    belowFirst |= std::uint64_t{wasm_i32x4_bitmask(wasm_u32x4_lt(v, first))} << j;
    belowSecond |= std::uint64_t{wasm_i32x4_bitmask(wasm_u32x4_lt(v, second))} << j;
    v = wasm_i32x4_add(wasm_i32x4_mul(v, factor), increment);
  }
#else
  for (int j = 0; j < 64; j += 4) {
    for (int k = 0; k < 4; ++k) {
      states[j + k] = run[k];
      belowFirst |= std::uint64_t{run[k] < firstThreshold} << (j + k);
      belowSecond |= std::uint64_t{run[k] < secondThreshold} << (j + k);
      run[k] = run[k] * kSkip.factor[4] + kSkip.increment[4];
    }
  }
#endif
  return {~belowFirst, ~belowSecond};
}

}  // namespace zot
