// The real window, through SDL2. The main thread owns the window, as SDL asks: it takes
// the window's events and draws the pictures that the program's thread hands it, so that
// drawing never holds the simulation back. The program runs on a thread of its own and
// hands over a copy of the screen at most about 60 times a second and only when something
// changed, from the calls the program makes anyway (KeyPressed, ReadKey, Delay); waiting
// for a key sleeps.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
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
#include <vector>

#include "gfx/codepage852.h"
#include "gfx/devices.h"
#include "gfx/keyboard.h"
#include "port/displays/display_backend.h"
#include "port/outputs/screen_picture.h"

namespace zot {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kHandOverInterval = std::chrono::microseconds(16667);
constexpr auto kEventInterval = std::chrono::milliseconds(4);
constexpr auto kCaptionInterval = std::chrono::seconds(1);
constexpr auto kStopSignalCheck = std::chrono::milliseconds(250);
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
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;
      SDL_PushEvent(&wake);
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
      auto ready = [this] { return !keys_.empty() || closed_ || !requests_.empty(); };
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
    std::deque<DisplayRequest> asked;
    bool closed = false;
    {
      std::lock_guard lock(mutex_);
      typed.swap(keys_);
      asked.swap(requests_);
      closed = closed_;
    }
    for (const Keystroke& key : typed) {
      Reports().UserTyped(key);
    }
    for (const DisplayRequest request : asked) {
      Reports().UserAsked(request);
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
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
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
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  }

  void HandOver() {
    {
      std::lock_guard lock(mutex_);
      pending_ = TakeScreenPicture();
      havePending_ = true;
    }
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
    handedOver_ = ScreenChanges;
    lastHandOver_ = Clock::now();
  }

  // The main thread, until the program's thread has ended.
  void ShowUntilStopped() {
    Draw();  // a blank text screen until the program's thread hands the first picture over
    while (!Stopping()) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 100)) {
        Handle(event);
        while (SDL_PollEvent(&event)) Handle(event);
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
      case SDL_KEYDOWN:
        if (!WindowKey(event.key.keysym)) {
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
  bool WindowKey(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    std::optional<DisplayRequest> request;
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
    }
    if (!request) {
      return false;
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(*request);
    }
    changed_.notify_all();
    return true;
  }

  void Apply(const WindowSettings& settings) {
    if (settings.fullscreen != settings_.fullscreen) {
      SDL_SetWindowFullscreen(window_, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    settings_ = settings;
    exposed_ = true;
  }

  void Draw() {
    // A 4:3 picture, or the screen's own shape with square pixels.
    const int logicalWidth = settings_.squarePixels ? shown_.width : kLogicalWidth;
    const int logicalHeight = settings_.squarePixels ? shown_.height : kLogicalHeight;
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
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
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_RenderPresent(renderer_);
    }
    exposed_ = false;
  }

  // Shared between the two threads, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool closed_ = false;
  std::deque<Keystroke> keys_;
  std::deque<DisplayRequest> requests_;
  ScreenPicture pending_;
  bool havePending_ = false;
  std::string pendingCaption_;
  std::optional<WindowSettings> pendingSettings_;

  // The program's thread only.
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
