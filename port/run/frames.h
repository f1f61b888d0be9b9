#pragma once
// Main-loop frames, counted for --frames, for the key script's waits and for the points of
// a replay.

namespace zot {

class FrameCounter {
 public:
  long long Begun() const { return begun_; }
  // A loaded state goes on counting from its own frames.
  void SetBegun(long long frames) { begun_ = frames; }
  void Count() { ++begun_; }

  // --frames: the run ends just before a frame would begin once this many have completed.
  void SetLimit(long long frames) { limit_ = frames; }  // negative: no limit
  bool LimitReached() const { return limit_ >= 0 && begun_ >= limit_; }

 private:
  long long begun_ = 0;
  long long limit_ = -1;
};

}  // namespace zot
