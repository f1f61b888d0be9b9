#pragma once
// --stats and --plot: the figures of every main-loop frame, as a CSV file with one row a
// frame, and as a picture of population and food over time (SVG), an output of the run.
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/frame_figures.h"
#include "port/outputs/run_output.h"

namespace zot {

class RunStatistics final : public RunOutput {
 public:
  // Either path may be empty: that file is not written.
  RunStatistics(std::string csvPath, std::string plotPath);
  ~RunStatistics() override;
  RunStatistics(const RunStatistics&) = delete;
  RunStatistics& operator=(const RunStatistics&) = delete;

  bool Start(std::string& error) override;
  bool WantsFigures() const override { return true; }
  void FrameEnded(long long framesBegun, const FrameFigures* figures) override;
  bool Failed() const override { return csvFault_ != 0; }
  // Puts the files in place.
  bool Finish(std::string& error) override;

 private:
  void WriteCsvLine(const std::string& line);

  std::string csvTarget_;
  std::string plotTarget_;
  bool started_ = false;
  std::string csvTemporary_;
  std::FILE* csv_ = nullptr;
  int csvFault_ = 0;  // as PutInPlace takes it
  std::vector<long long> frames_;
  std::vector<long> population_;
  std::vector<long> food_;
  std::string mode_;
};

}  // namespace zot
