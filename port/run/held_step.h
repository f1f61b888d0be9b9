#pragma once
// The frames a held back or forward (F3, F4, the page's buttons) goes each time: the first
// step at first, then twice as far every so long while the requests keep coming close
// together, as a held key repeats them, so that a long session is crossed in seconds. A gap
// between two requests longer than a held key's first repeat takes (the key let go) starts
// again from the first step. The clock's readings are passed in.
#include <algorithm>
#include <chrono>
#include <optional>

namespace zot {

class HeldStep {
 public:
  using Clock = std::chrono::steady_clock;
  // Twice as far after each such stretch of holding.
  static constexpr auto kDoubling = std::chrono::milliseconds(750);
  // A longer gap is a new press: the window's held key first repeats after about 500 to
  // 660 ms, the page's button after 400.
  static constexpr auto kGap = std::chrono::milliseconds(750);

  explicit HeldStep(long long firstStep) : firstStep_(firstStep) {}

  // The frames to go for a request at now.
  long long Next(Clock::time_point now) {
    if (!last_ || now - *last_ > kGap || now < *last_) heldSince_ = now;
    last_ = now;
    const long long doublings = std::min<long long>((now - heldSince_) / kDoubling, kMostDoublings);
    return firstStep_ << doublings;
  }

 private:
  static constexpr long long kMostDoublings = 40;  // far beyond any session's frames

  long long firstStep_;
  Clock::time_point heldSince_{};
  std::optional<Clock::time_point> last_;
};

}  // namespace zot
