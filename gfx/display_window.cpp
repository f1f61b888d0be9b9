// The real window, through SDL2. It shows the text screen or the graphics screen,
// whichever is in force, scaled to a 4:3 picture with crisp pixels, at most about 60
// times a second and only when something changed, from the calls the program makes
// anyway (KeyPressed, ReadKey, Delay). Waiting for a key sleeps in the event queue.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gfx/codepage852.h"
#include "gfx/display.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/runtime.h"
#include "gfx/screen_picture.h"

namespace zot {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kPresentInterval = std::chrono::microseconds(16667);
// Poll may be called in a tight loop, so the event queue is looked at no more often than this.
constexpr auto kEventInterval = std::chrono::milliseconds(4);
constexpr int kLogicalWidth = 640;  // a 4:3 picture
constexpr int kLogicalHeight = 480;

// Maps keys that carry no text to DOS codes; true marks an extended key, whose number is a scan
// code. Printable keys give nullopt because they arrive as SDL_TEXTINPUT, and mapping them here as
// well would type them twice.
std::optional<ScriptKey> ExtendedKeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return ScriptKey{false, 27};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ScriptKey{false, 13};
    case SDLK_TAB: return ScriptKey{false, 9};
    case SDLK_BACKSPACE: return ScriptKey{false, 8};
    case SDLK_LEFT: return ScriptKey{true, 75};
    case SDLK_RIGHT: return ScriptKey{true, 77};
    case SDLK_UP: return ScriptKey{true, 72};
    case SDLK_DOWN: return ScriptKey{true, 80};
    case SDLK_HOME: return ScriptKey{true, 71};
    case SDLK_END: return ScriptKey{true, 79};
    case SDLK_PAGEUP: return ScriptKey{true, 73};
    case SDLK_PAGEDOWN: return ScriptKey{true, 81};
    case SDLK_INSERT: return ScriptKey{true, 82};
    case SDLK_DELETE: return ScriptKey{true, 83};
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    // F1 gives 59 and F10 gives 68, as the SDL codes of these keys are consecutive.
    return ScriptKey{true, static_cast<std::uint8_t>(59 + (sym - SDLK_F1))};
  }
  return std::nullopt;
}

class WindowDisplay final : public DisplayBackend {
 public:
  // Each step that fails fills error and returns at once; whatever was made by then is left in the
  // members for the destructor to release.
  bool Open(std::string& error) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before Present makes the
    // first one.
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
    window_ = SDL_CreateWindow("Zotlings", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                               720, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    // Falls back to drawing in software where no accelerated renderer can be had.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    // SDL scales this size to the window and keeps its proportions, leaving bars where the window
    // has another shape.
    SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
    SDL_StartTextInput();
    Present();
    return true;
  }

  // Releases in reverse order of creation, as the texture belongs to the renderer and the renderer
  // to the window. The checks let it run after an Open that stopped halfway.
  ~WindowDisplay() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (initialised_) SDL_Quit();
  }

  void Poll() override {
    const auto now = Clock::now();
    if (now - lastEvents_ >= kEventInterval) {
      lastEvents_ = now;
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        Handle(event);
      }
    }
    // A change that comes too early is not lost: its flag stays set until a later call finds the
    // interval over.
    if ((ScreenChanged || exposed_) && now - lastPresent_ >= kPresentInterval) {
      Present();
    }
  }

  // Blocks until an event has typed a key, and so never returns false. Events without a key, such
  // as a resize, go round the loop again and get their repaint there.
  bool WaitForKey() override {
    for (;;) {
      // Nothing else draws during the wait, so a pending change is shown first, without regard to
      // the present interval.
      if (ScreenChanged || exposed_) {
        Present();
      }
      SDL_Event event;
      if (SDL_WaitEvent(&event) && Handle(event)) {
        // Keys already queued behind the first are typed now too, so that they reach the buffer
        // together and in order.
        while (SDL_PollEvent(&event)) {
          Handle(event);
        }
        return true;
      }
    }
  }

  // Polls at least once, even when the deadline has already passed.
  void SleepUntil(Clock::time_point deadline) override {
    for (;;) {
      Poll();
      const auto now = Clock::now();
      if (now >= deadline) {
        return;
      }
      // Wake for the next picture if one is due before the deadline.
      auto wake = deadline;
      // With a change pending, a last picture at 0 ms and a deadline at 100 ms, it wakes at about
      // 16.7 ms to draw and then sleeps on.
      if (ScreenChanged || exposed_) {
        wake = std::min(wake, lastPresent_ + kPresentInterval);
      }
      // The floor of 50 microseconds keeps the loop from spinning when the wake time is already
      // past; it may overrun the deadline by that much.
      std::this_thread::sleep_until(std::max(wake, now + std::chrono::microseconds(50)));
    }
  }

 private:
  // Returns whether the event typed a key.
  bool Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        Halt(0);
      case SDL_WINDOWEVENT:
        // Every window event asks for a repaint, since a resize or uncovering may have spoilt the
        // picture without any change to the screen's content.
        exposed_ = true;
        return false;
      case SDL_KEYDOWN:
        if (auto key = ExtendedKeyOf(event.key.keysym.sym)) {
          TypeKey(*key);
          return true;
        }
        return false;
      case SDL_TEXTINPUT: {
        // One event can carry several characters; each becomes one byte and is typed as a plain
        // key.
        const std::string bytes = Cp852(event.text.text);
        for (char c : bytes) {
          TypeKey(ScriptKey{false, static_cast<std::uint8_t>(c)});
        }
        return !bytes.empty();
      }
      default:
        return false;
    }
  }

  // Renders the screen in force into picture_, copies that to the texture and draws it scaled.
  // Clearing both flags at the end is what stops Poll from drawing the same picture again.
  void Present() {
    int width = kTextPictureWidth;
    int height = kTextPictureHeight;
    const GraphicsScreen& s = Graphics();
    if (s.open) {
      width = s.width;
      height = s.height;
      RenderGraphicsScreen(picture_);
    } else {
      RenderTextScreen(picture_);
    }
    // Text and graphics pictures may differ in size, so the texture is rebuilt only when the size
    // changes and is otherwise reused.
    if (texture_ == nullptr || width != textureWidth_ || height != textureHeight_) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      textureWidth_ = width;
      textureHeight_ = height;
    }
    if (texture_ != nullptr) {
      // The pitch is in bytes, four to a pixel: a row 640 pixels wide takes 2560.
      SDL_UpdateTexture(texture_, nullptr, picture_.data(), width * 4);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      // Clearing to black also paints the bars outside the 4:3 picture.
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_RenderPresent(renderer_);
    }
    ScreenChanged = false;
    exposed_ = false;
    lastPresent_ = Clock::now();
  }

  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::vector<std::uint32_t> picture_;
  bool exposed_ = true;
  Clock::time_point lastPresent_{};
  Clock::time_point lastEvents_{};
};
}  // namespace

std::unique_ptr<DisplayBackend> MakeWindowDisplay(std::string& error) {
  auto display = std::make_unique<WindowDisplay>();
  // On failure the half-opened display is destroyed on return, while error keeps the reason.
  if (!display->Open(error)) {
    return nullptr;
  }
  return display;
}

}  // namespace zot
