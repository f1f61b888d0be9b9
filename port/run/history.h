#pragma once
// The history of a session: the figures of its frames (kept_figures.h), and keyframes, the
// run's state at frame boundaries kept in memory with the screen packed, so that any earlier
// frame can be reached again by loading the nearest keyframe at or before it and running the
// recorded keys up to it. A memory budget bounds all of it. When it is reached, the figures
// give way first while they hold more than a quarter of it (their older half kept coarser),
// then the keyframes (the older thinned, their spacing growing with age; the first one is
// always kept), then the figures again, down to what the timeline can draw. Going back lands
// on the very frame asked for, however coarse the figures. A session whose frames jump (a
// state loaded) to a frame beyond what the budget could hold the figures of from frame 1,
// 16 bytes a frame, keeps no history from there on, and so does one whose history cannot
// have the memory it asks for.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/frame_figures.h"
#include "port/displays/world_start.h"
#include "port/outputs/zotling_book.h"
#include "port/run/kept_figures.h"
#include "port/run/replay.h"
#include "port/states/state_text.h"

namespace zot {

// A keyframe: the state at a frame boundary, with the step of the run at that point.
struct Keyframe {
  RunPoint point;
  SavedState state;  // its screen's pixels packed in packedPixels, the vector left empty
  std::vector<std::uint8_t> packedPixels;
  std::shared_ptr<const ZotlingBookMark> zotlings;  // the id book's, when it is kept
  std::size_t bytes = 0;                            // what the keyframe takes, roughly
};

class History {
 public:
  // budgetBytes above 0; keepProgram takes the program's part of each keyframe.
  History(std::size_t budgetBytes, StateKeeper keepProgram);

  // Each keyframe made from now on keeps the mark too.
  void MarkKeyframesWith(std::function<ZotlingBookMark()> mark) { mark_ = std::move(mark); }
  // A frame boundary of the branch being played, at the point of the run.
  void FrameBoundary(const RunPoint& point);
  // A frame has ended, with the frames begun so far (the frame's own number).
  void FrameEnded(long long frame, const FrameFigures& figures);
  // A world began (a graphics mode opened, or a state loaded) as the frame after these
  // began; a second start at the same frame takes the first's place.
  void WorldBegan(long long framesBegun, WorldStartKind kind = WorldStartKind::LowResolution);

  // A new branch from the boundary after this many frames: what was kept past it goes.
  void CutAfter(long long framesBegun);

  // The last frame kept: the end of the kept future.
  long long LastFrame() const { return figures_.LastFrame(); }
  // The figures of frame 1 to LastFrame().
  const FigureSeries& Figures() const { return figures_; }
  // The frames at whose boundary a world began, in order.
  const std::vector<long long>& WorldStarts() const { return worldStarts_; }
  // How each of them began.
  const std::vector<WorldStartKind>& WorldStartKinds() const { return worldStartKinds_; }
  // The nearest keyframe at or before the boundary after this many frames, its screen
  // unpacked into the state; nothing when there is none.
  std::optional<Keyframe> KeyframeAtOrBefore(long long framesBegun) const;
  std::size_t BytesUsed() const;
  std::size_t KeyframeCount() const { return keyframes_.size(); }
  // Whether the frames jumped beyond what the budget can hold, or memory for the history
  // could not be had: nothing is kept any more.
  bool Stopped() const { return stopped_; }

 private:
  template <typename Keep>
  void Guarded(Keep keep);
  void KeepKeyframe(const RunPoint& point);
  void KeepFigures(long long frame, const FrameFigures& figures);
  void Fit();
  bool ThinKeyframes();
  bool ThinWorldStarts();
  void Stop();

  std::size_t budget_;
  StateKeeper keepProgram_;
  std::function<ZotlingBookMark()> mark_;
  long long spacing_;  // frames between keyframes as they are made
  FigureSeries figures_;
  std::vector<long long> worldStarts_;
  std::vector<WorldStartKind> worldStartKinds_;
  // By frame; a deque, so that adding one never moves the others into a second block.
  std::deque<Keyframe> keyframes_;
  std::size_t keyframeBytes_ = 0;
  bool stopped_ = false;
};

// Run-length packing of a screen's colour numbers: pairs of a count (1 to 255) and a value.
std::vector<std::uint8_t> PackPixels(const std::vector<std::uint8_t>& pixels);
std::vector<std::uint8_t> UnpackPixels(const std::vector<std::uint8_t>& packed);

}  // namespace zot
