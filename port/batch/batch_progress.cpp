#include "port/batch/batch_progress.h"

#include <cstdio>

namespace zot {

std::string DurationText(double seconds) {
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

BatchProgress::BatchProgress(std::size_t total, bool terminal)
    : total_(total), terminal_(terminal) {}

std::string BatchProgress::Text() const {
  std::string text;
  if (terminal_) {
    constexpr std::size_t kWidth = 30;
    const std::size_t filled = total_ == 0 ? kWidth : done_ * kWidth / total_;
    text = "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
  }
  text += std::to_string(done_) + "/" + std::to_string(total_) + " runs, " +
          std::to_string(failed_) + " failed";
  if (done_ > 0 && done_ < total_) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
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
  } else {
    std::fprintf(stderr, "%s\n", Text().c_str());
  }
}

void BatchProgress::Say(const std::string& line) {
  std::fprintf(stderr, terminal_ ? "\r\033[K%s\n" : "%s\n", line.c_str());
  if (terminal_) Redraw();
}

void BatchProgress::Redraw() {
  if (terminal_) std::fprintf(stderr, "\r\033[K%s", Text().c_str());
  std::fflush(stderr);
}

void BatchProgress::Finish() {
  if (terminal_) std::fprintf(stderr, "\n");
}

}  // namespace zot
