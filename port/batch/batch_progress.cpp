#include "port/batch/batch_progress.h"

#include <cstdio>
#include <utility>

namespace zot {

std::string DurationText(double seconds) {
  // Rounded before the split into fields, so 59.6 gives "1:00" and not "0:60".
  const long long whole = static_cast<long long>(seconds + 0.5);
  char text[48];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

// started_ calls now_, so now_ must stay declared before it in the class. The stream is held by
// reference and must outlive this object.
BatchProgress::BatchProgress(std::size_t total, bool terminal, std::ostream& out,
                             std::function<Clock::time_point()> now)
    : total_(total), terminal_(terminal), out_(out), now_(std::move(now)), started_(now_()) {}

std::string BatchProgress::Text() const {
  std::string text;
  if (terminal_) {
    constexpr std::size_t kWidth = 30;
    // An empty batch shows a full bar instead of dividing by zero; 7 of 20 runs fill 7 * 30 / 20 =
    // 10 cells. done_ must not pass total_, or kWidth - filled wraps.
    const std::size_t filled = total_ == 0 ? kWidth : done_ * kWidth / total_;
    text = "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
  }
  text += std::to_string(done_) + "/" + std::to_string(total_) + " runs, " +
          std::to_string(failed_) + " failed";
  // Mean time a run so far, times the runs left: 2 of 8 done in 60 seconds gives 30 * 6, "3:00
  // left".
  if (done_ > 0 && done_ < total_) {
    const double elapsed = std::chrono::duration<double>(now_() - started_).count();
    text +=
        ", " +
        DurationText(elapsed / static_cast<double>(done_) * static_cast<double>(total_ - done_)) +
        " left";
  }
  return text;
}

void BatchProgress::RunEnded(bool failed) {
  ++done_;
  failed_ += failed ? 1 : 0;
  if (terminal_) {
    Redraw();
    return;
  }
  // A log gets the first run's line at once, then a line when the last is kLogEvery old:
  // a line a run would bury a long batch's messages among thousands of its own.
  const Clock::time_point now = now_();
  if (!lastLogLine_ || now - *lastLogLine_ >= kLogEvery) {
    lastLogLine_ = now;
    out_ << Text() << "\n" << std::flush;
  }
}

void BatchProgress::Say(const std::string& line) {
  out_ << (terminal_ ? "\r\033[K" : "") << line << "\n";
  shownBar_.reset();  // the message took the bar's line
  if (terminal_) Redraw();
  out_ << std::flush;
}

// Only a bar that changed: the batch asks after every look at its runs, and a run's end has
// drawn its bar already.
void BatchProgress::Redraw() {
  if (!terminal_) return;
  std::string bar = Text();
  if (bar == shownBar_) return;
  out_ << "\r\033[K" << bar << std::flush;
  shownBar_ = std::move(bar);
}

void BatchProgress::Finish() {
  if (terminal_) out_ << "\n" << std::flush;
}

std::string BatchSummaryText(std::size_t made, std::size_t alreadyThere, std::size_t failed,
                             const std::string& folder, const std::optional<std::string>& report) {
  return "zotlings batch: " + std::to_string(made) + (made == 1 ? " run" : " runs") + " made, " +
         std::to_string(alreadyThere) + " already there, " + std::to_string(failed) +
         " failed, in " + folder + (report ? "; the report is " + *report : std::string());
}

}  // namespace zot
