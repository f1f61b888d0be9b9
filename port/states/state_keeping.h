#pragma once
// --save-state: the state of the last frame boundary of the world the run is in, kept so
// that however the run ends, even within a frame, the file holds a point where it can go
// on from.
#include <optional>
#include <string>

#include "port/outputs/run_output.h"
#include "port/states/state_file.h"

namespace zot {

class KeptState final : public RunOutput {
 public:
  KeptState(std::string path, StateKeeper keepProgram)
      : path_(std::move(path)), keepProgram_(keepProgram) {}
  // A new world, opened or loaded: the world kept is left.
  void ModeOpened() override { kept_.reset(); }
  void FrameBoundary(long long framesBegun) override {
    kept_ = CaptureState(framesBegun, keepProgram_);
  }
  // Writes the state kept, if the run is still inside its world.
  bool Finish(std::string& error) override;

 private:
  std::string path_;
  StateKeeper keepProgram_;
  std::optional<SavedState> kept_;
};

}  // namespace zot
