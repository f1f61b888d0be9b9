#include "gfx/draws_ahead.h"

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include "gfx/platform_world.h"
#endif

namespace zot {

namespace {
// The state k draws after a state s is s * factor[k] + increment[k].
struct SkipAhead {
  std::uint32_t factor[9] = {};
  std::uint32_t increment[9] = {};
  constexpr SkipAhead() {
    factor[0] = 1;
    for (int k = 1; k <= 8; ++k) {
      factor[k] = factor[k - 1] * kRandomFactor;
      increment[k] = increment[k - 1] * kRandomFactor + 1u;
    }
  }
};
constexpr SkipAhead kSkip;

// Which states of 64 fall below each of two thresholds, with the states themselves.
struct Below {
  std::uint64_t first = 0, second = 0;
};

// The 64 states after `last`, in `width` interleaved runs of states `width` draws apart:
// the states of one step do not wait on one another.
template <int width>
void StartRuns(std::uint32_t last, std::uint32_t* run) {
  for (int k = 0; k < width; ++k) run[k] = last * kSkip.factor[k + 1] + kSkip.increment[k + 1];
}

Below StatesWithoutVectors(std::uint32_t last, std::uint32_t firstThreshold,
                           std::uint32_t secondThreshold, std::uint32_t* states) {
  std::uint32_t run[4];
  StartRuns<4>(last, run);
  Below below;
  for (int j = 0; j < 64; j += 4) {
    for (int k = 0; k < 4; ++k) {
      states[j + k] = run[k];
      below.first |= std::uint64_t{run[k] < firstThreshold} << (j + k);
      below.second |= std::uint64_t{run[k] < secondThreshold} << (j + k);
      run[k] = run[k] * kSkip.factor[4] + kSkip.increment[4];
    }
  }
  return below;
}

#if defined(__x86_64__)
// Four states to a register; unsigned comparisons as signed ones with the top bit flipped.
Below StatesFourAtATime(std::uint32_t last, std::uint32_t firstThreshold,
                        std::uint32_t secondThreshold, std::uint32_t* states) {
  alignas(16) std::uint32_t run[4];
  StartRuns<4>(last, run);
  const __m128i factor = _mm_set1_epi32(static_cast<int>(kSkip.factor[4]));
  const __m128i factorOdd = _mm_srli_epi64(factor, 32);
  const __m128i increment = _mm_set1_epi32(static_cast<int>(kSkip.increment[4]));
  const __m128i top = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128i first = _mm_set1_epi32(static_cast<int>(firstThreshold ^ 0x80000000u));
  const __m128i second = _mm_set1_epi32(static_cast<int>(secondThreshold ^ 0x80000000u));
  __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(run));
  Below below;
  for (int j = 0; j < 64; j += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(states + j), v);
    const __m128i flipped = _mm_xor_si128(v, top);
    const int underFirst = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(first, flipped)));
    const int underSecond = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(second, flipped)));
    below.first |= std::uint64_t{static_cast<std::uint8_t>(underFirst)} << j;
    below.second |= std::uint64_t{static_cast<std::uint8_t>(underSecond)} << j;
    // 32-bit products of each lane: the even lanes and the odd ones, put back together.
    const __m128i even = _mm_mul_epu32(v, factor);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(v, 32), factorOdd);
    v = _mm_add_epi32(_mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                         _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0))),
                      increment);
  }
  return below;
}

// Eight to a register, on processors that have 256-bit integer vectors.
[[gnu::target("avx2")]] Below StatesEightAtATime(std::uint32_t last, std::uint32_t firstThreshold,
                                                 std::uint32_t secondThreshold,
                                                 std::uint32_t* states) {
  alignas(32) std::uint32_t run[8];
  StartRuns<8>(last, run);
  const __m256i factor = _mm256_set1_epi32(static_cast<int>(kSkip.factor[8]));
  const __m256i increment = _mm256_set1_epi32(static_cast<int>(kSkip.increment[8]));
  const __m256i top = _mm256_set1_epi32(static_cast<int>(0x80000000u));
  const __m256i first = _mm256_set1_epi32(static_cast<int>(firstThreshold ^ 0x80000000u));
  const __m256i second = _mm256_set1_epi32(static_cast<int>(secondThreshold ^ 0x80000000u));
  __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(run));
  Below below;
  for (int j = 0; j < 64; j += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(states + j), v);
    const __m256i flipped = _mm256_xor_si256(v, top);
    const int underFirst =
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(first, flipped)));
    const int underSecond =
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(second, flipped)));
    below.first |= std::uint64_t{static_cast<std::uint8_t>(underFirst)} << j;
    below.second |= std::uint64_t{static_cast<std::uint8_t>(underSecond)} << j;
    v = _mm256_add_epi32(_mm256_mullo_epi32(v, factor), increment);
  }
  return below;
}

// Asked while the program's statics are made: the processor's features are read first,
// as other statics may be made before the run-time library reads them itself.
const int kWidestVectors = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? 8 : 4;
}();
#elif defined(__wasm_simd128__)
// Eight states a step in two registers of four, the first four and the next four: two runs of
// products that do not wait on each other, where one register's would wait on its last.
Below StatesFourAtATime(std::uint32_t last, std::uint32_t firstThreshold,
                        std::uint32_t secondThreshold, std::uint32_t* states) {
  alignas(16) std::uint32_t run[8];
  StartRuns<8>(last, run);
  const auto splat = [](std::uint32_t value) {
    return wasm_i32x4_splat(static_cast<std::int32_t>(value));
  };
  const v128_t factor = splat(kSkip.factor[8]);
  const v128_t increment = splat(kSkip.increment[8]);
  const v128_t first = splat(firstThreshold);
  const v128_t second = splat(secondThreshold);
  v128_t low = wasm_v128_load(run);
  v128_t high = wasm_v128_load(run + 4);
  Below below;
  for (int j = 0; j < 64; j += 8) {
    wasm_v128_store(states + j, low);
    wasm_v128_store(states + j + 4, high);
    const std::uint32_t underFirst = wasm_i32x4_bitmask(wasm_u32x4_lt(low, first)) |
                                     wasm_i32x4_bitmask(wasm_u32x4_lt(high, first)) << 4;
    const std::uint32_t underSecond = wasm_i32x4_bitmask(wasm_u32x4_lt(low, second)) |
                                      wasm_i32x4_bitmask(wasm_u32x4_lt(high, second)) << 4;
    below.first |= std::uint64_t{underFirst} << j;
    below.second |= std::uint64_t{underSecond} << j;
    low = wasm_i32x4_add(wasm_i32x4_mul(low, factor), increment);
    high = wasm_i32x4_add(wasm_i32x4_mul(high, factor), increment);
  }
  return below;
}

const int kWidestVectors = 4;
#else
const int kWidestVectors = 1;
#endif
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

// With the widest vectors the processor has, up to the limit a test sets.
DrawsInTurn::Standing DrawsInTurn::StatesAfter(std::uint32_t last, std::uint32_t firstThreshold,
                                               std::uint32_t secondThreshold,
                                               States& states) noexcept {
  [[maybe_unused]] const int width = std::min(kWidestVectors, Platform().stateVectorsAllowed);
  const auto standing = [](const Below& below) -> Standing {
    return {~below.first, ~below.second};
  };
#if defined(__x86_64__)
  if (width >= 8) {
    return standing(StatesEightAtATime(last, firstThreshold, secondThreshold, states));
  }
#endif
#if defined(__x86_64__) || defined(__wasm_simd128__)
  if (width >= 4) {
    return standing(StatesFourAtATime(last, firstThreshold, secondThreshold, states));
  }
#endif
  return standing(StatesWithoutVectors(last, firstThreshold, secondThreshold, states));
}

void LimitStateVectors(int lanes) { Platform().stateVectorsAllowed = lanes; }

}  // namespace zot
