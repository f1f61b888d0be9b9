#pragma once
// The observer of a world's frames that holds its program at frame boundaries for the
// caller (port/library/world_control.h), and keeps the figures of the session's frames.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/frame_figures.h"
#include "port/library/world_control.h"
#include "port/outputs/run_output.h"
#include "port/run/key_script_player.h"

namespace zot {

class WorldGate final : public RunOutput {
 public:
  WorldGate(WorldControl& control, KeyScriptPlayer& keyScript)
      : control_(control), keyScript_(keyScript) {}

  // A world opened, or put in place: a loaded state's, or a keyframe's on the way to a
  // frame gone to.
  void ModeOpened() override { worldPutInPlace_ = true; }
  void FrameBoundary(long long framesBegun) override;
  bool WantsFigures() const override { return true; }
  void FrameEnded(long long framesBegun, const FrameFigures* figures) override;
  void DropFramesAfter(long long framesBegun) override;

  // The --stats text of the session's frames up to the present, without the kept future
  // after a frame gone to, which the command line's run drops where it ends.
  std::string FiguresCsv(long long framesBegun) const;

 private:
  WorldControl& control_;
  KeyScriptPlayer& keyScript_;
  std::optional<long long> lastBoundary_;
  bool worldPutInPlace_ = false;
  std::vector<std::pair<long long, FrameFigures>> figures_;  // by frame, the branch's
};

}  // namespace zot
