// The real window, through SDL2. The main thread owns the window, as SDL asks: it takes
// the window's events and draws the pictures that the program's thread hands it, so that
// drawing never holds the simulation back. The program runs on a thread of its own and
// hands over a copy of the screen at most about 60 times a second and only when something
// changed, from the calls the program makes anyway (KeyPressed, ReadKey, Delay); waiting
// for a key sleeps. F2 shows the session's timeline under the picture; a click on it goes
// to that frame.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "gfx/codepage852.h"
#include "gfx/devices.h"
#include "gfx/keyboard.h"
#include "port/displays/display_backend.h"
#include "port/displays/timeline_panel.h"
#include "port/outputs/screen_picture.h"

namespace zot {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kHandOverInterval = std::chrono::microseconds(16667);
constexpr auto kEventInterval = std::chrono::milliseconds(4);
constexpr auto kCaptionInterval = std::chrono::seconds(1);
constexpr auto kStopSignalCheck = std::chrono::milliseconds(250);
constexpr auto kDragInterval = std::chrono::milliseconds(33);  // frames gone to while dragging
constexpr int kIdleWaitMs = 100;
constexpr int kLogicalWidth = 640;  // a 4:3 picture
constexpr int kLogicalHeight = 480;

std::optional<Keystroke> SpecialKeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return Keystroke{false, 27};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Keystroke{false, 13};
    case SDLK_TAB: return Keystroke{false, 9};
    case SDLK_BACKSPACE: return Keystroke{false, 8};
    case SDLK_LEFT: return Keystroke{true, 75};
    case SDLK_RIGHT: return Keystroke{true, 77};
    case SDLK_UP: return Keystroke{true, 72};
    case SDLK_DOWN: return Keystroke{true, 80};
    case SDLK_HOME: return Keystroke{true, 71};
    case SDLK_END: return Keystroke{true, 79};
    case SDLK_PAGEUP: return Keystroke{true, 73};
    case SDLK_PAGEDOWN: return Keystroke{true, 81};
    case SDLK_INSERT: return Keystroke{true, 82};
    case SDLK_DELETE: return Keystroke{true, 83};
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    return Keystroke{true, static_cast<std::uint8_t>(59 + (sym - SDLK_F1))};
  }
  return std::nullopt;
}

// A frame of the timeline the user went to.
struct FrameGoneTo {
  long long frame = 0;
};
// What the user asked of the window besides keys for the program.
using WindowRequest = std::variant<DisplayRequest, FrameGoneTo>;

// Wakes the main thread from its wait for events.
void WakeMainThread() {
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

class WindowDisplay final : public DisplayBackend {
 public:
  explicit WindowDisplay(const WindowSettings& settings) : settings_(settings) {}

  bool Open(std::string& error) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    if (!OpenWindow(error)) {
      if (error.empty()) error = "unknown error";
      return false;
    }
    return true;
  }

  ~WindowDisplay() override { CloseWindow(); }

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
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      WakeMainThread();
    });
    try {
      ShowUntilStopped();
    } catch (...) {
      SDL_Event quit{};  // the program ends as if the window were closed
      quit.type = SDL_QUIT;
      Handle(quit);
      programThread.join();
      throw;
    }
    programThread.join();
    if (failure) std::rethrow_exception(failure);
    return code;
  }

  void SetCaptionDetail(const std::string& detail) override { captionDetail_ = detail; }

  void Poll() override {
    const auto now = Clock::now();
    if (now - lastEvents_ >= kEventInterval) {
      lastEvents_ = now;
      TakeKeys();
    }
    if (now - lastCaption_ >= kCaptionInterval) {
      UpdateCaption(now);
    }
    if (ScreenChanges != handedOver_ && now - lastHandOver_ >= kHandOverInterval) {
      HandOver();
    }
  }

  bool WaitForKey() override {
    for (;;) {
      if (ScreenChanges != handedOver_) {
        HandOver();
      }
      std::unique_lock lock(mutex_);
      auto ready = [this] {
        return !keys_.empty() || closed_ || !requests_.empty() || timelineAsked_;
      };
      // Wakes now and then: to drop a title's notice, and to see a stop signal.
      auto until = Clock::now() + kStopSignalCheck;
      if (Clock::now() < noticeUntil_) until = std::min(until, noticeUntil_);
      changed_.wait_until(lock, until, ready);
      const bool woken = ready();
      lock.unlock();
      if (woken) {
        TakeKeys();
        return true;
      }
      UpdateCaption(Clock::now());
      return true;  // a look for a stop signal, then the wait goes on
    }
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
      if (ScreenChanges != handedOver_) {
        wake = std::min(wake, lastHandOver_ + kHandOverInterval);
      }
      std::this_thread::sleep_until(std::max(wake, now + std::chrono::microseconds(50)));
    }
  }

 private:
  // The program's thread: the keys typed in the window and what the user asked for, in
  // the order they came, with a closed window last.
  void TakeKeys() {
    std::deque<Keystroke> typed;
    std::deque<WindowRequest> asked;
    bool closed = false;
    {
      std::lock_guard lock(mutex_);
      typed.swap(keys_);
      asked.swap(requests_);
      closed = closed_;
      timelineAsked_ = false;
    }
    for (const Keystroke& key : typed) {
      Reports().UserTyped(key);
    }
    for (const WindowRequest& request : asked) {
      if (const auto* goneTo = std::get_if<FrameGoneTo>(&request)) {
        Reports().UserWentTo(goneTo->frame);
      } else {
        Reports().UserAsked(std::get<DisplayRequest>(request));
      }
    }
    if (closed) {
      Reports().UserAsked(DisplayRequest::Quit);
    }
  }

  void ApplySettings(const WindowSettings& settings) override {
    {
      std::lock_guard lock(mutex_);
      pendingSettings_ = settings;
    }
    WakeMainThread();
  }

  bool WantsTimeline() const override { return timelineShown_; }

  void ShowTimeline(const TimelineView& timeline) override {
    if (timeline == handedTimeline_) return;
    handedTimeline_ = timeline;
    {
      std::lock_guard lock(mutex_);
      pendingTimeline_ = timeline;
      haveTimeline_ = true;
    }
    WakeMainThread();
  }

  void ShowNotice(const std::string& notice) override {
    notice_ = notice;
    noticeUntil_ = Clock::now() + std::chrono::seconds(3);
    UpdateCaption(Clock::now());
  }

  void UpdateCaption(Clock::time_point now) {
    lastCaption_ = now;
    std::string caption = "Zotlings";
    if (!captionDetail_.empty()) caption += " - " + captionDetail_;
    if (now < noticeUntil_) caption += " - " + notice_;
    if (caption == caption_) return;
    caption_ = caption;
    {
      std::lock_guard lock(mutex_);
      pendingCaption_ = caption;
    }
    WakeMainThread();
  }

  void HandOver() {
    {
      std::lock_guard lock(mutex_);
      pending_ = TakeScreenPicture();
      havePending_ = true;
    }
    WakeMainThread();
    handedOver_ = ScreenChanges;
    lastHandOver_ = Clock::now();
  }

  // The main thread, until the program's thread has ended.
  void ShowUntilStopped() {
    Draw();  // a blank text screen until the program's thread hands the first picture over
    while (!Stopping()) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, MillisecondsToWait())) {
        Handle(event);
        while (SDL_PollEvent(&event)) Handle(event);
      }
      if (dragFrame_ && Clock::now() - lastGoneTo_ >= kDragInterval) {
        GoToDragFrame();
      }
      bool fresh = false;
      std::string caption;
      std::optional<WindowSettings> settings;
      {
        std::lock_guard lock(mutex_);
        if (havePending_) {
          std::swap(shown_, pending_);
          havePending_ = false;
          fresh = true;
        }
        if (haveTimeline_) {
          std::swap(timeline_, pendingTimeline_);
          haveTimeline_ = false;
          timelineFresh_ = true;
          fresh = fresh || timelineShown_;
        }
        caption.swap(pendingCaption_);
        settings.swap(pendingSettings_);
      }
      if (settings) {
        Apply(*settings);
      }
      if (!caption.empty()) {
        SDL_SetWindowTitle(window_, caption.c_str());
      }
      if (fresh || exposed_) {
        Draw();
      }
    }
  }

  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  // Until the next event, or until the newest frame dragged to is due.
  int MillisecondsToWait() const {
    if (!dragFrame_) return kIdleWaitMs;
    const auto due = lastGoneTo_ + kDragInterval - Clock::now();
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(due).count();
    return static_cast<int>(std::clamp<long long>(milliseconds, 1, kIdleWaitMs));
  }

  bool OpenWindow(std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    initialised_ = true;
    // SDL falls back to drivers that show nothing when there is no display at all.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
      error = "no display found (is DISPLAY or WAYLAND_DISPLAY set?)";
      return false;
    }
    window_ = SDL_CreateWindow(
        "Zotlings", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
        SDL_WINDOW_RESIZABLE | (settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (window_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    SDL_StartTextInput();
    return true;
  }

  void CloseWindow() {
    if (panelTexture_ != nullptr) SDL_DestroyTexture(panelTexture_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (initialised_) SDL_Quit();
  }

  void Typed(const Keystroke& key) {
    {
      std::lock_guard lock(mutex_);
      keys_.push_back(key);
    }
    changed_.notify_all();
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: {
        {
          std::lock_guard lock(mutex_);
          closed_ = true;
        }
        changed_.notify_all();
        break;
      }
      case SDL_WINDOWEVENT: exposed_ = true; break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && InPanel(event.button.x, event.button.y)) {
          dragging_ = true;
          goneTo_.reset();  // a click goes to its frame even when it was gone to last
          DragTo(event.button.x);
        }
        break;
      case SDL_MOUSEMOTION:
        if (dragging_) DragTo(event.motion.x);
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && dragging_) {
          DragTo(event.button.x);
          GoToDragFrame();
          dragging_ = false;
        }
        break;
      case SDL_KEYDOWN:
        if (!WindowKey(event.key)) {
          if (auto key = SpecialKeyOf(event.key.keysym.sym)) {
            Typed(*key);
          }
        }
        break;
      case SDL_TEXTINPUT:
        for (char c : Cp852(event.text.text)) {
          Typed(Keystroke{false, static_cast<std::uint8_t>(c)});
        }
        break;
      default: break;
    }
  }

  // Keys that the window itself uses; they never reach the program.
  bool WindowKey(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    std::optional<DisplayRequest> request;
    if (key.sym == SDLK_F2) {
      if (event.repeat == 0) ToggleTimeline();
      return true;
    }
    if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
      request = DisplayRequest::Fullscreen;
    } else if (key.sym == SDLK_F11) {
      request = key.mod & KMOD_SHIFT ? DisplayRequest::IntegerScale : DisplayRequest::SquarePixels;
    } else if (key.sym == SDLK_F12) {
      request = DisplayRequest::Screenshot;
    } else if (key.sym == SDLK_F5) {
      request = DisplayRequest::SaveState;
    } else if (key.sym == SDLK_F9) {
      request = DisplayRequest::LoadState;
    } else if (key.sym == SDLK_F3) {
      request = DisplayRequest::Back;  // held, the key's repeats go on back
    } else if (key.sym == SDLK_F4) {
      request = DisplayRequest::Forward;
    } else if (key.sym == SDLK_F6) {
      request = DisplayRequest::PlayOn;
    }
    if (!request) {
      return false;
    }
    Ask(*request);
    return true;
  }

  // A frame gone to replaces one the program's thread has not taken yet: only the newest
  // counts.
  void Ask(const WindowRequest& request) {
    {
      std::lock_guard lock(mutex_);
      if (std::holds_alternative<FrameGoneTo>(request) && !requests_.empty() &&
          std::holds_alternative<FrameGoneTo>(requests_.back())) {
        requests_.back() = request;
      } else {
        requests_.push_back(request);
      }
    }
    changed_.notify_all();
  }

  void ToggleTimeline() {
    const bool shown = !timelineShown_;
    timelineShown_ = shown;
    dragging_ = false;
    dragFrame_.reset();
    if (shown) {
      {
        std::lock_guard lock(mutex_);
        timelineAsked_ = true;  // for the session to hand the timeline over even in a wait
      }
      changed_.notify_all();
    }
    exposed_ = true;
  }

  bool InPanel(int x, int y) const {
    return timelineShown_ && x >= panelArea_.x && x < panelArea_.x + panelArea_.w &&
           y >= panelArea_.y && y < panelArea_.y + panelArea_.h;
  }

  // While dragging on the timeline, the newest frame under the pointer goes at most about
  // 30 times a second.
  void DragTo(int x) {
    if (panelArea_.w <= 0) return;
    const int column = (x - panelArea_.x) * kTimelinePanelWidth / panelArea_.w;
    const long long frame = TimelineFrameAt(timeline_, column);
    if (frame == 0 || frame == goneTo_) {
      dragFrame_.reset();
      return;
    }
    dragFrame_ = frame;
    if (Clock::now() - lastGoneTo_ >= kDragInterval) GoToDragFrame();
  }

  void GoToDragFrame() {
    if (!dragFrame_) return;
    Ask(FrameGoneTo{*dragFrame_});
    goneTo_ = dragFrame_;
    dragFrame_.reset();
    lastGoneTo_ = Clock::now();
  }

  void Apply(const WindowSettings& settings) {
    if (settings.fullscreen != settings_.fullscreen) {
      SDL_SetWindowFullscreen(window_, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    settings_ = settings;
    exposed_ = true;
  }

  void Draw() {
    // A 4:3 picture, or the screen's own shape with square pixels; the timeline under it
    // as wide as the picture, which with square pixels is drawn a whole number of times
    // its size, at least as wide as the panel.
    int pictureWidth = settings_.squarePixels ? shown_.width : kLogicalWidth;
    int pictureHeight = settings_.squarePixels ? shown_.height : kLogicalHeight;
    panelArea_ = SDL_Rect{0, 0, 0, 0};
    if (timelineShown_) {
      const int times = std::max(1, (kTimelinePanelWidth + pictureWidth - 1) / pictureWidth);
      pictureWidth *= times;
      pictureHeight *= times;
      panelArea_ = SDL_Rect{0, pictureHeight, pictureWidth,
                            kTimelinePanelHeight * pictureWidth / kTimelinePanelWidth};
    }
    SDL_RenderSetLogicalSize(renderer_, pictureWidth, pictureHeight + panelArea_.h);
    SDL_RenderSetIntegerScale(renderer_, settings_.integerScale ? SDL_TRUE : SDL_FALSE);
    shown_.ToRgb(picture_);
    const int width = shown_.width;
    const int height = shown_.height;
    if (texture_ == nullptr || width != textureWidth_ || height != textureHeight_) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      textureWidth_ = width;
      textureHeight_ = height;
    }
    if (texture_ != nullptr) {
      SDL_UpdateTexture(texture_, nullptr, picture_.data(), width * 4);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      const SDL_Rect pictureArea{0, 0, pictureWidth, pictureHeight};
      SDL_RenderCopy(renderer_, texture_, nullptr, &pictureArea);
      if (timelineShown_) DrawTimeline();
      SDL_RenderPresent(renderer_);
    }
    exposed_ = false;
  }

  void DrawTimeline() {
    if (panelTexture_ == nullptr) {
      panelTexture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                            kTimelinePanelWidth, kTimelinePanelHeight);
      if (panelTexture_ == nullptr) return;
      timelineFresh_ = true;
    }
    if (timelineFresh_) {
      DrawTimelinePanel(timeline_, panelPixels_);
      SDL_UpdateTexture(panelTexture_, nullptr, panelPixels_.data(), kTimelinePanelWidth * 4);
      timelineFresh_ = false;
    }
    SDL_RenderCopy(renderer_, panelTexture_, nullptr, &panelArea_);
  }

  // Shared between the two threads, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool closed_ = false;
  std::deque<Keystroke> keys_;
  std::deque<WindowRequest> requests_;
  ScreenPicture pending_;
  bool havePending_ = false;
  TimelineView pendingTimeline_;
  bool haveTimeline_ = false;
  bool timelineAsked_ = false;  // the timeline was just shown: the session is to hand it over
  std::string pendingCaption_;
  std::optional<WindowSettings> pendingSettings_;

  // Switched by the main thread, read by the program's thread.
  std::atomic<bool> timelineShown_ = false;

  // The program's thread only.
  TimelineView handedTimeline_;
  std::uint64_t handedOver_ = 0;  // the screen's change count at the last hand-over
  Clock::time_point lastHandOver_{};
  Clock::time_point lastEvents_{};
  Clock::time_point lastCaption_{};
  std::string captionDetail_;
  std::string caption_ = "Zotlings";
  std::string notice_;
  Clock::time_point noticeUntil_{};

  // The main thread only.
  WindowSettings settings_;
  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  ScreenPicture shown_;
  std::vector<std::uint32_t> picture_;
  bool exposed_ = true;
  TimelineView timeline_;
  bool timelineFresh_ = false;
  SDL_Texture* panelTexture_ = nullptr;
  std::vector<std::uint32_t> panelPixels_;
  SDL_Rect panelArea_{0, 0, 0, 0};  // where the panel is, in the picture's logical pixels
  bool dragging_ = false;
  std::optional<long long> dragFrame_;  // the newest frame dragged to, not yet gone to
  std::optional<long long> goneTo_;     // the last frame a click or a drag went to
  Clock::time_point lastGoneTo_{};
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
