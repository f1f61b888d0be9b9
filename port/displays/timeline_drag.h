#pragma once
// A drag on the window's timeline: a press goes to the frame under the pointer, even when
// it was gone to last, and a drag along the timeline goes through the frames. While
// dragging, the newest frame under the pointer goes at most about 30 times a second, so
// that the program's thread is not handed frames it would pass over; letting go goes to
// the frame under the pointer at once.
#include <chrono>
#include <optional>

namespace zot {

class TimelineDrag {
 public:
  using Time = std::chrono::steady_clock::time_point;
  static constexpr auto kInterval = std::chrono::milliseconds(33);

  // Each takes the frame under the pointer (0 where no frame is kept) and gives the frame
  // to go to now, if any.
  std::optional<long long> Press(long long frame, Time now);
  std::optional<long long> Move(long long frame, Time now);
  std::optional<long long> Release(long long frame, Time now);
  // The newest frame dragged to, once it is due.
  std::optional<long long> Due(Time now);
  // The timeline was shown or hidden: a drag under way ends without going anywhere.
  void Stop();

  bool Dragging() const { return dragging_; }
  // How long the window may wait for events before the newest frame dragged to is due,
  // at most idleMs.
  int MillisecondsToWait(Time now, int idleMs) const;

 private:
  std::optional<long long> DragTo(long long frame, Time now);
  std::optional<long long> GoToNewest(Time now);

  bool dragging_ = false;
  std::optional<long long> newest_;  // the newest frame dragged to, not yet gone to
  std::optional<long long> goneTo_;  // the last frame a press or a drag went to
  Time lastGoneTo_{};
};

}  // namespace zot
