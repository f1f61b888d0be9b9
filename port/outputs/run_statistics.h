#pragma once
// --stats and --plot: the figures of every main-loop frame, as a CSV file with one row a
// frame, and as a picture of population and food over time (SVG).
#include <string>
#include <utility>

#include "port/outputs/run_output.h"

#include "gfx/frame_figures.h"

namespace zot {

bool StartStatistics(const std::string& csvPath, const std::string& plotPath, std::string& error);
bool StatisticsWanted();
// The figures of the world once the frame has ended.
void RecordFrameFigures(long long frame, const FrameFigures& figures);
// Puts the files in place; false with a message on failure.
bool FinishStatistics(std::string& error);

// --stats and --plot as an output of the run.
class RunStatistics final : public RunOutput {
 public:
  RunStatistics(std::string csvPath, std::string plotPath)
      : csvPath_(std::move(csvPath)), plotPath_(std::move(plotPath)) {}
  bool Start(std::string& error) override {
    started_ = true;
    return StartStatistics(csvPath_, plotPath_, error);
  }
  bool WantsFigures() const override { return true; }
  void FrameEnded(long long framesBegun, const FrameFigures* figures) override {
    if (figures != nullptr) RecordFrameFigures(framesBegun, *figures);
  }
  bool Finish(std::string& error) override { return !started_ || FinishStatistics(error); }

 private:
  std::string csvPath_;
  std::string plotPath_;
  bool started_ = false;
};

}  // namespace zot
