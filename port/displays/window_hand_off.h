#pragma once
// What the window's two threads hand each other, under one lock. The main thread, which
// owns the window, hands over the keys typed and what the user asked for, and wakes the
// program's thread if it waits for them; the program's thread hands over the picture, the
// timeline, the caption and the settings to show, and wakes the main thread from its wait
// for the window's events.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "common/rules.h"
#include "gfx/keyboard.h"
#include "port/displays/display_backend.h"
#include "port/displays/notice_strip.h"
#include "port/outputs/screen_picture.h"

namespace zot {

// A frame of the timeline the user went to.
struct FrameGoneTo {
  long long frame = 0;
  bool operator==(const FrameGoneTo&) const = default;
};
// What the user asked of the window besides keys for the program.
using WindowRequest = std::variant<DisplayRequest, FrameGoneTo, RuleSetting, InspectorAsk>;

// What the user did since the program's thread last looked.
struct UserActions {
  std::deque<Keystroke> keys;
  std::deque<WindowRequest> requests;
  bool closed = false;  // the window was closed
};

// What the program's thread handed over since the main thread last looked.
struct HandedOver {
  bool picture = false;   // a new picture, swapped into the one shown
  bool timeline = false;  // a new timeline, swapped into the one shown
  std::string caption;    // a new caption, or empty
  std::optional<WindowSettings> settings;
  std::optional<NoticeLines> notices;
  std::optional<WorldRules> rules;           // the rules in force, when they changed
  std::optional<InspectionView> inspection;  // the inspector's newest
};

class WindowHandOff {
 public:
  // wakeMainThread wakes the main thread from its wait for the window's events.
  explicit WindowHandOff(std::function<void()> wakeMainThread)
      : wakeMainThread_(std::move(wakeMainThread)) {}

  // The main thread's side.
  void Typed(const Keystroke& key);
  // A frame gone to replaces one the program's thread has not taken yet: only the newest
  // counts.
  void Ask(const WindowRequest& request);
  void Closed();
  // The timeline is shown or hidden; once shown, the session is to hand it over, even
  // while the program waits for a key.
  void ShowTimeline(bool shown);
  bool Stopping();
  HandedOver TakeHandedOver(ScreenPicture& shown, TimelineView& timeline);

  // The program's thread's side.
  // Waits until the user did something, or until then; whether they did.
  bool WaitForUser(std::chrono::steady_clock::time_point until);
  UserActions TakeUserActions();
  bool TimelineShown() const { return timelineShown_; }
  // Whether the help is over the picture, which holds the world at the next frame boundary;
  // its closing wakes the program's thread.
  void ShowHelp(bool shown);
  bool HelpShown() const { return helpShown_; }
  void HandOverPicture(ScreenPicture picture);
  void HandOverTimeline(const TimelineView& timeline);
  void HandOverCaption(const std::string& caption);
  void HandOverSettings(const WindowSettings& settings);
  void HandOverNotices(const NoticeLines& notices);
  void HandOverRules(const WorldRules& rules);
  void HandOverInspection(const InspectionView& inspection);
  // The program has ended: the main thread stops showing the window.
  void Stop();

 private:
  bool UserActed() const;  // under mutex_
  void Notify();           // wakes the program's thread

  std::function<void()> wakeMainThread_;
  std::mutex mutex_;
  std::condition_variable changed_;  // the user did something
  // Under mutex_.
  bool stopping_ = false;
  bool closed_ = false;
  std::deque<Keystroke> keys_;
  std::deque<WindowRequest> requests_;
  ScreenPicture picture_;
  bool havePicture_ = false;
  TimelineView timeline_;
  bool haveTimeline_ = false;
  bool timelineAsked_ = false;  // the timeline was just shown: the session is to hand it over
  std::string caption_;
  std::optional<WindowSettings> settings_;
  std::optional<NoticeLines> notices_;
  std::optional<WorldRules> rules_;
  std::optional<InspectionView> inspection_;
  // Switched by the main thread, read by the program's thread.
  std::atomic<bool> timelineShown_ = false;
  std::atomic<bool> helpShown_ = false;
};

}  // namespace zot
