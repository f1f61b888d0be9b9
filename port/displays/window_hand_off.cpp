#include "port/displays/window_hand_off.h"

#include <utility>

namespace zot {

void WindowHandOff::Notify() { changed_.notify_all(); }

bool WindowHandOff::UserActed() const {
  return !keys_.empty() || closed_ || !requests_.empty() || timelineAsked_;
}

void WindowHandOff::Typed(const Keystroke& key) {
  {
    std::lock_guard lock(mutex_);
    keys_.push_back(key);
  }
  Notify();
}

void WindowHandOff::Ask(const WindowRequest& request) {
  {
    std::lock_guard lock(mutex_);
    // Only the last request is looked at, so the order among different kinds holds: frames 5 and 6
    // in a row leave 6, while 5, a rule setting and 6 stay three requests.
    if (std::holds_alternative<FrameGoneTo>(request) && !requests_.empty() &&
        std::holds_alternative<FrameGoneTo>(requests_.back())) {
      requests_.back() = request;
    } else {
      requests_.push_back(request);
    }
  }
  Notify();
}

void WindowHandOff::Closed() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  Notify();
}

void WindowHandOff::ShowHelp(bool shown) {
  if (helpShown_.exchange(shown) && !shown) Notify();
}

void WindowHandOff::ShowTimeline(bool shown) {
  // Atomic, so it is set and read without the lock; hiding ends here and wakes nobody.
  timelineShown_ = shown;
  if (!shown) return;
  {
    std::lock_guard lock(mutex_);
    timelineAsked_ = true;
  }
  Notify();
}

bool WindowHandOff::Stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

HandedOver WindowHandOff::TakeHandedOver(ScreenPicture& shown, TimelineView& timeline) {
  HandedOver handed;
  std::lock_guard lock(mutex_);
  if (havePicture_) {
    // The picture shown until now lands in picture_, and clearing the flag keeps it from being
    // taken back as new.
    std::swap(shown, picture_);
    havePicture_ = false;
    handed.picture = true;
  }
  if (haveTimeline_) {
    std::swap(timeline, timeline_);
    haveTimeline_ = false;
    handed.timeline = true;
  }
  // These start empty in handed, so each swap takes the value and clears its slot at once.
  handed.caption.swap(caption_);
  handed.settings.swap(settings_);
  handed.notices.swap(notices_);
  handed.rules.swap(rules_);
  handed.inspection.swap(inspection_);
  return handed;
}

bool WindowHandOff::WaitForUser(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(mutex_);
  // The condition is tested under the lock before any sleep, so an action that came earlier ends
  // the wait at once; so does closed_.
  changed_.wait_until(lock, until, [this] { return UserActed(); });
  return UserActed();
}

UserActions WindowHandOff::TakeUserActions() {
  UserActions actions;
  std::lock_guard lock(mutex_);
  actions.keys.swap(keys_);
  actions.requests.swap(requests_);
  actions.closed = closed_;
  timelineAsked_ = false;
  return actions;
}

void WindowHandOff::HandOverPicture(ScreenPicture picture) {
  {
    std::lock_guard lock(mutex_);
    picture_ = std::move(picture);
    havePicture_ = true;
  }
  wakeMainThread_();
}

void WindowHandOff::HandOverTimeline(const TimelineView& timeline) {
  {
    std::lock_guard lock(mutex_);
    timeline_ = timeline;
    haveTimeline_ = true;
  }
  wakeMainThread_();
}

void WindowHandOff::HandOverCaption(const std::string& caption) {
  {
    std::lock_guard lock(mutex_);
    caption_ = caption;
  }
  wakeMainThread_();
}

void WindowHandOff::HandOverSettings(const WindowSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    settings_ = settings;
  }
  wakeMainThread_();
}

void WindowHandOff::HandOverNotices(const NoticeLines& notices) {
  {
    std::lock_guard lock(mutex_);
    notices_ = notices;
  }
  wakeMainThread_();
}

void WindowHandOff::HandOverRules(const WorldRules& rules) {
  {
    std::lock_guard lock(mutex_);
    rules_ = rules;
  }
  wakeMainThread_();
}

void WindowHandOff::HandOverInspection(const InspectionView& inspection) {
  {
    std::lock_guard lock(mutex_);
    inspection_ = inspection;
  }
  wakeMainThread_();
}

void WindowHandOff::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wakeMainThread_();
}

}  // namespace zot
