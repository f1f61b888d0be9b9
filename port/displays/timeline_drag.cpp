/*
 * Limits how often a drag hands out frames. DragTo keeps the latest in newest_ until kInterval has
 * passed since the last one given, and the caller collects a held one through Due, timed by
 * MillisecondsToWait. GoToNewest hands it out and restarts the interval.
 */
#include "port/displays/timeline_drag.h"

#include <algorithm>

namespace zot {

std::optional<long long> TimelineDrag::Press(long long frame, Time now) {
  dragging_ = true;
  // Otherwise DragTo would drop a press on the frame last gone to.
  goneTo_.reset();
  return DragTo(frame, now);
}

std::optional<long long> TimelineDrag::Move(long long frame, Time now) {
  if (!dragging_) return std::nullopt;
  return DragTo(frame, now);
}

std::optional<long long> TimelineDrag::Release(long long frame, Time now) {
  if (!dragging_) return std::nullopt;
  auto goTo = DragTo(frame, now);
  // A frame still held back by the interval goes out now.
  if (!goTo) goTo = GoToNewest(now);
  dragging_ = false;
  return goTo;
}

std::optional<long long> TimelineDrag::Due(Time now) {
  if (!newest_ || now - lastGoneTo_ < kInterval) return std::nullopt;
  return GoToNewest(now);
}

void TimelineDrag::Stop() {
  dragging_ = false;
  newest_.reset();
}

int TimelineDrag::MillisecondsToWait(Time now, int idleMs) const {
  if (!newest_) return idleMs;
  const auto due = lastGoneTo_ + kInterval - now;
  // Rounded up so the wait doesn't end before the frame is due: 12.4 ms left waits 13.
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(due).count();
  return static_cast<int>(std::clamp<long long>(milliseconds, 1, idleMs));
}

std::optional<long long> TimelineDrag::DragTo(long long frame, Time now) {
  if (frame == 0 || frame == goneTo_) {
    newest_.reset();
    return std::nullopt;
  }
  newest_ = frame;
  if (now - lastGoneTo_ >= kInterval) return GoToNewest(now);
  return std::nullopt;
}

std::optional<long long> TimelineDrag::GoToNewest(Time now) {
  if (!newest_) return std::nullopt;
  const long long frame = *newest_;
  goneTo_ = newest_;
  newest_.reset();
  lastGoneTo_ = now;
  return frame;
}

}  // namespace zot
