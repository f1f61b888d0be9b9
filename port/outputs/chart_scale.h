#pragma once
// Round numbers for the scales of charts and the steps of samples.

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

}  // namespace zot
