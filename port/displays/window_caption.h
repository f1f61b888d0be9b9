#pragma once
// The window's title: the program's name, the words the session gives beside it (the
// population and the speed during a world) and a notice, shown for three seconds. It is
// looked at about once a second, and at once when a notice comes.
#include <chrono>
#include <optional>
#include <string>

namespace zot {

class WindowCaption {
 public:
  using Time = std::chrono::steady_clock::time_point;
  static constexpr auto kLookInterval = std::chrono::seconds(1);
  static constexpr auto kNoticeTime = std::chrono::seconds(3);

  void SetDetail(const std::string& detail) { detail_ = detail; }
  void ShowNotice(const std::string& notice, Time now);
  // Whether a look is due, about once a second.
  bool Due(Time now) const { return now - lastLook_ >= kLookInterval; }
  // The caption as it is at now, when it differs from the one last given.
  std::optional<std::string> Look(Time now);
  // The notice shown at now, or empty.
  std::string NoticeAt(Time now) const { return now < noticeUntil_ ? notice_ : std::string(); }
  // When the notice shown goes; nothing when none is shown.
  std::optional<Time> NoticeEnds(Time now) const;

 private:
  std::string detail_;
  std::string notice_;
  Time noticeUntil_{};
  Time lastLook_{};
  std::string given_ = "Zotlings";  // the window opens with the program's name
};

}  // namespace zot
