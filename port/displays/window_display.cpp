// The real window, through SDL2. The main thread owns the window, as SDL asks
// (window_main_thread.h); the program runs on a thread of its own, and this display is its
// side: it hands over a copy of the screen at most about 60 times a second and only when
// something changed, from the calls the program makes anyway (KeyPressed, ReadKey, Delay),
// and reports what the user did in the window; waiting for a key sleeps. F2 shows the
// session's timeline under the picture; a click on it goes to that frame. F7 shows the rules
// panel, whose changes go to the session as the user's requests.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "gfx/devices.h"
#include "gfx/platform_world.h"
#include "port/displays/display_backend.h"
#include "port/displays/notice_strip.h"
#include "port/displays/window_caption.h"
#include "port/displays/window_hand_off.h"
#include "port/displays/window_main_thread.h"
#include "port/outputs/screen_picture.h"

namespace zot {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kHandOverInterval = std::chrono::microseconds(16667);
constexpr auto kEventInterval = std::chrono::milliseconds(4);
constexpr auto kStopSignalCheck = std::chrono::milliseconds(250);

class WindowDisplay final : public DisplayBackend {
 public:
  explicit WindowDisplay(const WindowSettings& settings) : mainThread_(handOff_, settings) {}

  bool Open(std::string& error) { return mainThread_.Open(error); }

  // The program on a thread of its own while this one shows the window until the program
  // ends. Whatever the program throws is thrown again here, so that it never ends the
  // process from the program's thread.
  int Run(const std::function<int()>& program) override {
    int code = 0;
    std::exception_ptr failure;
    std::thread programThread([&] {
      try {
        code = program();
      } catch (...) {
        failure = std::current_exception();
      }
      handOff_.Stop();
    });
    try {
      mainThread_.ShowUntilStopped();
    } catch (...) {
      handOff_.Closed();  // the program ends as if the window were closed
      programThread.join();
      throw;
    }
    programThread.join();
    if (failure) std::rethrow_exception(failure);
    return code;
  }

  void SetCaptionDetail(const std::string& detail) override { caption_.SetDetail(detail); }

  void Poll() override {
    const auto now = Clock::now();
    if (now - lastEvents_ >= kEventInterval) {
      lastEvents_ = now;
      TakeUserActions();
    }
    if (caption_.Due(now)) {
      UpdateCaption(now);
    }
    if ((Platform().ScreenChanges != handedOver_ || inspection_) &&
        now - lastHandOver_ >= kHandOverInterval) {
      HandOver();
    }
  }

  bool WaitForKey() override {
    if (Platform().ScreenChanges != handedOver_ || inspection_) {
      HandOver();
    }
    // Wakes now and then: to drop a title's notice, and to see a stop signal.
    const auto now = Clock::now();
    auto until = now + kStopSignalCheck;
    if (const auto noticeEnds = caption_.NoticeEnds(now)) until = std::min(until, *noticeEnds);
    if (handOff_.WaitForUser(until)) {
      TakeUserActions();
    } else {
      UpdateCaption(Clock::now());  // a look for a stop signal, then the wait goes on
    }
    return true;
  }

  void Pause(std::uint16_t milliseconds) override {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      Poll();
      const auto now = Clock::now();
      if (now >= deadline) {
        return;
      }
      auto wake = deadline;
      if (Platform().ScreenChanges != handedOver_ || inspection_) {
        wake = std::min(wake, lastHandOver_ + kHandOverInterval);
      }
      std::this_thread::sleep_until(std::max(wake, now + std::chrono::microseconds(50)));
    }
  }

  void ApplySettings(const WindowSettings& settings) override {
    handOff_.HandOverSettings(settings);
  }

  bool WantsTimeline() const override { return handOff_.TimelineShown(); }
  bool HoldsTheWorld() const override { return handOff_.HelpShown(); }

  void ShowTimeline(const TimelineView& timeline) override {
    if (timeline == handedTimeline_) return;
    handedTimeline_ = timeline;
    handOff_.HandOverTimeline(timeline);
  }

  void ShowRules(const WorldRules& rules) override { handOff_.HandOverRules(rules); }
  // Handed over with the next picture, the newest only.
  void ShowInspection(const InspectionView& view) override { inspection_ = view; }

  void ShowNotice(const std::string& notice) override {
    caption_.ShowNotice(notice, Clock::now());
    UpdateCaption(Clock::now());
  }

  StatusLine StatusLineWords() const override { return StatusLine::WindowKeys; }

  void ShowStatus(const std::string& status) override {
    status_ = status;
    UpdateCaption(Clock::now());
  }

 private:
  // The keys typed in the window and what the user asked for, in the order they came,
  // with a closed window last.
  void TakeUserActions() {
    const UserActions actions = handOff_.TakeUserActions();
    for (const Keystroke& key : actions.keys) {
      Reports().UserTyped(key);
    }
    for (const WindowRequest& request : actions.requests) {
      if (const auto* goneTo = std::get_if<FrameGoneTo>(&request)) {
        Reports().UserWentTo(goneTo->frame);
      } else if (const auto* rule = std::get_if<RuleSetting>(&request)) {
        Reports().UserChangedRule(*rule);  // from the rules panel (F7)
      } else if (const auto* ask = std::get_if<InspectorAsk>(&request)) {
        Reports().UserInspects(*ask);
      } else {
        Reports().UserAsked(std::get<DisplayRequest>(request));
      }
    }
    if (actions.closed) {
      Reports().UserAsked(DisplayRequest::Quit);
    }
  }

  // The caption, and the line of notices under the picture, which shows the caption's
  // notice as long as the caption does.
  void UpdateCaption(Clock::time_point now) {
    if (const auto caption = caption_.Look(now)) handOff_.HandOverCaption(*caption);
    NoticeLines notices{status_, caption_.NoticeAt(now)};
    if (notices == handedNotices_) return;
    handedNotices_ = std::move(notices);
    handOff_.HandOverNotices(handedNotices_);
  }

  void HandOver() {
    if (inspection_) {
      handOff_.HandOverInspection(*inspection_);
      inspection_.reset();
    }
    handOff_.HandOverPicture(TakeScreenPicture());
    handedOver_ = Platform().ScreenChanges;
    lastHandOver_ = Clock::now();
  }

  WindowHandOff handOff_{WakeMainThread};
  WindowMainThread mainThread_;

  // The program's thread only.
  WindowCaption caption_;
  std::string status_;
  NoticeLines handedNotices_;
  TimelineView handedTimeline_;
  std::optional<InspectionView> inspection_;  // not handed over yet
  std::uint64_t handedOver_ = 0;              // the screen's change count at the last hand-over
  Clock::time_point lastHandOver_{};
  Clock::time_point lastEvents_{};
};
}  // namespace

std::unique_ptr<DisplayBackend> MakeWindowDisplay(const WindowSettings& settings,
                                                  std::string& error) {
  auto display = std::make_unique<WindowDisplay>(settings);
  if (!display->Open(error)) {
    return nullptr;
  }
  return display;
}

}  // namespace zot
