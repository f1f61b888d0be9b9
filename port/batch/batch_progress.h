#pragma once
// The batch's progress on standard error: a bar redrawn in place on a terminal (runs done,
// runs failed, time left), or a plain line for each run that ends otherwise.
#include <chrono>
#include <cstddef>
#include <string>

namespace zot {

class BatchProgress {
 public:
  BatchProgress(std::size_t total, bool terminal);
  bool Terminal() const { return terminal_; }
  void RunEnded(bool failed);
  // A message of its own line, the bar drawn again below it.
  void Say(const std::string& line);
  void Redraw();
  // Leaves the bar's line behind for what follows.
  void Finish();

 private:
  std::string Text() const;
  std::size_t total_;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  bool terminal_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// "1:05" or "2:03:40".
std::string DurationText(double seconds);

}  // namespace zot
