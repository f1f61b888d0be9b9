#pragma once
// The batch's progress on standard error: a bar redrawn in place on a terminal (runs done,
// runs failed, time left), or otherwise, for a log that a person reads later, a plain line
// of the same figures at most every few seconds; then a closing summary in both cases.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace zot {

class BatchProgress {
 public:
  using Clock = std::chrono::steady_clock;
  // The shortest time between two lines of a log.
  static constexpr Clock::duration kLogEvery = std::chrono::seconds(5);

  // Writes to out; now tells the time, which a test drives by hand.
  BatchProgress(std::size_t total, bool terminal, std::ostream& out,
                std::function<Clock::time_point()> now = Clock::now);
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
  std::ostream& out_;
  std::function<Clock::time_point()> now_;
  Clock::time_point started_;
  std::optional<Clock::time_point> lastLogLine_;
  std::optional<std::string> shownBar_;  // the bar on the terminal's last line
};

// "1:05" or "2:03:40".
std::string DurationText(double seconds);

// The batch's closing line: "zotlings batch: 6 runs made, 2 already there, 1 failed, in
// results; the report is results/report.svg", without the report when there is none.
std::string BatchSummaryText(std::size_t made, std::size_t alreadyThere, std::size_t failed,
                             const std::string& folder, const std::optional<std::string>& report);

}  // namespace zot
