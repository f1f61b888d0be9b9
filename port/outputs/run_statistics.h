#pragma once
// --stats and --plot: the figures of every main-loop frame, as a CSV file with one row a
// frame, and as a picture of population and food over time (SVG), an output of the run. Both
// follow the session as it stands: a new branch cut after going back in its history, or the
// run's end at a frame gone back to, drops the rows of the frames after it, so that the file
// ends as the session's last branch, one row a frame.
#include <cstdio>
#include <string>
#include <vector>

#include "common/frame_figures.h"
#include "port/outputs/output_files.h"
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
  void DropFramesAfter(long long framesBegun) override;
  // Puts the files in place.
  bool Finish(std::string& error) override;

 private:
  void WriteCsvLine(const std::string& line);
  // Where a row ends in the CSV file: every so many rows, so that the file can be cut back
  // to a frame's row by reading only the rows after the last of them before it.
  struct RowEnd {
    long long frame;
    long offset;
  };
  bool CutRowsAfter(long long framesBegun);

  StreamedFile csvFile_;
  std::string plotTarget_;
  bool started_ = false;
  std::FILE* csv_ = nullptr;
  int csvFault_ = 0;   // as StreamedFile::PutInPlace takes it
  long csvBytes_ = 0;  // written so far
  long csvHeaderBytes_ = 0;
  std::vector<RowEnd> rowEnds_;
  long rowsSinceRowEnd_ = 0;
  std::vector<long long> frames_;
  std::vector<long> population_;
  std::vector<long> food_;
  std::string mode_;
};

}  // namespace zot
