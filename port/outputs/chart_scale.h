#pragma once
// Round numbers for the scales of charts and the steps of samples, and the frames a point of
// a chart stands for.
#include <vector>

namespace zot {

// The least of smallest x 1, 2, 5, 10, 20, 50 ... (smallest a power of ten) that is at
// least value.
inline long long RoundNumberAtLeast(long long value, long long smallest = 1) {
  for (long long step = smallest;; step *= 10) {
    for (long long multiple : {1LL, 2LL, 5LL}) {
      if (multiple * step >= value) return multiple * step;
    }
  }
}

// The multiples of a round step (1, 2, 5 x 10^k) from first to last, both at least 0: at most
// `most` of them (most above 0), the step as small as that allows; none when last < first.
inline std::vector<long long> RoundTicksBetween(long long first, long long last, int most) {
  std::vector<long long> ticks;
  if (last < first || first < 0 || most < 1) return ticks;
  const long long span = last - first + 1;
  const long long step = RoundNumberAtLeast(span / most + (span % most != 0 ? 1 : 0));
  for (long long tick = first / step * step + (first % step != 0 ? step : 0); tick <= last;
       tick += step) {
    ticks.push_back(tick);
    if (last - tick < step) break;  // the next would pass last, or the largest number
  }
  return ticks;
}

// value x by / over, rounded down, up or to the nearest (halves up). A state may hold up to
// 2^62 frames, so a count of frames times a count of columns or ticks is worked out in 128
// bits; over is at least value or by, so the quotient fits. value and by at least 0, over
// above 0.
constexpr long long ScaledDown(long long value, long long by, long long over) {
  return static_cast<long long>(static_cast<__int128>(value) * by / over);
}
constexpr long long ScaledUp(long long value, long long by, long long over) {
  return static_cast<long long>((static_cast<__int128>(value) * by + over - 1) / over);
}
constexpr long long ScaledNearest(long long value, long long by, long long over) {
  return static_cast<long long>((static_cast<__int128>(value) * by + over / 2) / over);
}

// The frame at part / parts of the way from first to last, rounded down: a chart's tick.
constexpr long long FrameBetween(long long first, long long last, long long part, long long parts) {
  return first + ScaledDown(last - first, part, parts);
}

}  // namespace zot
