/*
 * Builds the window title and reports it only when it changed, so callers can look as often as
 * they like.
 */
#include "port/displays/window_caption.h"

namespace zot {

void WindowCaption::ShowNotice(const std::string& notice, Time now) {
  notice_ = notice;
  noticeUntil_ = now + kNoticeTime;
}

std::optional<std::string> WindowCaption::Look(Time now) {
  lastLook_ = now;
  std::string caption = "Zotlings";
  if (!detail_.empty()) caption += " - " + detail_;
  // A notice given at second 10 shows until just before second 13.
  if (now < noticeUntil_) caption += " - " + notice_;
  if (caption == given_) return std::nullopt;
  given_ = caption;
  return caption;
}

std::optional<WindowCaption::Time> WindowCaption::NoticeEnds(Time now) const {
  if (now < noticeUntil_) return noticeUntil_;
  return std::nullopt;
}

}  // namespace zot
