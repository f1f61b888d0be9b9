#include "port/displays/web_display.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/console.h"
#include "gfx/devices.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "port/outputs/screen_picture.h"
#include "port/run/frames.h"
#include "port/run/key_script_player.h"
#include "port/run/replay.h"
#include "port/run/stop_signals.h"

// The page's side, in port/displays/web/page.js.
EM_JS(void, zotlings_show, (const std::uint32_t* rgba, int width, int height), {
  Module.zotlingsPage.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, zotlings_take_keys, (std::uint8_t * out, int room),
      { return Module.zotlingsPage.takeKeys(HEAPU8.subarray(out, out + room * 2), room); });
EM_JS(void, zotlings_caption, (const char* detail),
      { Module.zotlingsPage.caption(UTF8ToString(detail)); });
EM_JS(void, zotlings_ended, (int code), { Module.zotlingsPage.ended(code); });
EM_ASYNC_JS(void, zotlings_wait_for_key, (), { await Module.zotlingsPage.keyArrived(); });
// A hand-back without a timer: the browser paints and takes keys, then the program goes on
// at once, where a timer of 0 ms would wait at least 4.
EM_ASYNC_JS(void, zotlings_hand_back, (), { await Module.zotlingsPage.handBack(); });
EM_JS(void, zotlings_state_saved,
      (const char* text, int length, const std::uint8_t* pixels, int width, int height,
       const std::uint8_t* palette, int colours),
      {
        Module.zotlingsPage.stateSaved(HEAPU8.slice(text, text + length),
                                       HEAPU8.slice(pixels, pixels + width * height), width, height,
                                       HEAPU8.slice(palette, palette + colours * 3));
      });
EM_JS(int, zotlings_state_waiting, (int* textLength, int* width, int* height), {
  const state = Module.zotlingsPage.waitingState;
  if (!state) return 0;
  HEAP32[textLength >> 2] = state.text.length;
  HEAP32[width >> 2] = state.width;
  HEAP32[height >> 2] = state.height;
  return 1;
});
EM_JS(void, zotlings_take_state, (char* text, std::uint8_t* pixels), {
  const state = Module.zotlingsPage.waitingState;
  Module.zotlingsPage.waitingState = null;
  HEAPU8.set(state.text, text);
  HEAPU8.set(state.pixels, pixels);
});
EM_JS(void, zotlings_notice, (const char* text),
      { Module.zotlingsPage.notice(UTF8ToString(text)); });

namespace zot {

namespace {
// The browser paints and delivers keys only while the program has handed control back:
// at speed 0 that happens about 60 times a second.
constexpr double kHandBackMilliseconds = 1000.0 / 60.0;
// Browsers make a timer wait at least this long: shorter pauses are carried to the next.
constexpr double kShortestTimer = 4.0;

class WebDevices final : public Display, public KeySource, public Clock {
 public:
  StateKeeper keeper = nullptr;
  StateLoader loader = nullptr;
  bool saveAsked = false;

  bool stateLoaded = false;  // a replay cannot tell a load: the session's replay would not play

  void ModeOpened(int width, int height, int colours) override {
    NoteModeOpened(width, height, colours);
  }
  void KeyboardCallBegins(bool /*reading*/) override { BeginStep(StepKind::KeyboardCall); }
  void KeyboardCallEnds() override { EndKeyboardCall(); }
  void KeyTyped(const Keystroke& key) override { NoteKeyTyped(key); }

  void FrameBegins() override {
    if (saveAsked) {
      saveAsked = false;
      SaveState();
    }
    BeginFrame();
  }
  // Kept until the browser can show it: the population changes nearly every frame.
  void SetCaptionDetail(const std::string& detail) override {
    if (detail == captionDetail_) return;
    captionDetail_ = detail;
    captionChanged_ = true;
  }

  void Poll() override {
    StopIfAsked();
    TakeKeys();
    LoadWaitingState();
    if (emscripten_get_now() - lastHandBack_ >= kHandBackMilliseconds) {
      HandBack(0);
    }
  }
  bool AwaitKeys() override {
    if (ReleaseNextScriptKeysNow() || ReleaseNextReplayKeyNow()) return true;
    Show();
    zotlings_wait_for_key();
    lastHandBack_ = emscripten_get_now();
    LoadWaitingState();
    return true;
  }

  // Delay keeps its time by a deadline carried from call to call.
  void Sleep(std::uint16_t milliseconds) override {
    BeginStep(StepKind::Pause);
    const double now = emscripten_get_now();
    if (deadline_ < now - 100.0) deadline_ = now;  // after a key wait or a stall: start anew
    deadline_ += milliseconds;
    if (deadline_ - now >= kShortestTimer) {
      HandBack(deadline_ - now);
    }
    TakeKeys();
  }

  void Show() {
    if (captionChanged_) {
      captionChanged_ = false;
      zotlings_caption(captionDetail_.c_str());
    }
    if (!ScreenChanged) return;
    ScreenChanged = false;
    const GraphicsScreen& s = Graphics();
    if (s.open) {
      rgba_.resize(static_cast<std::size_t>(s.width) * s.height);
      for (int c = 0; c < 256; ++c) {
        colours_[c] = 0xFF000000u | std::uint32_t{Level8(s.palette[c][2])} << 16 |
                      std::uint32_t{Level8(s.palette[c][1])} << 8 | Level8(s.palette[c][0]);
      }
      for (std::size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = colours_[s.pixels[i]];
      zotlings_show(rgba_.data(), s.width, s.height);
      return;
    }
    RenderTextScreen(Console, rgba_);
    for (std::uint32_t& p : rgba_) {
      p = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    zotlings_show(rgba_.data(), kTextPictureWidth, kTextPictureHeight);
  }

 private:
  // At a frame boundary: the state, and the picture for the page to make its file.
  void SaveState() {
    SavedState state = CaptureState(FramesBegun(), keeper);
    const std::string text = StateChunkText(state);
    std::uint8_t palette[256 * 3];
    for (int c = 0; c < 256; ++c) {
      for (int i = 0; i < 3; ++i) palette[c * 3 + i] = state.screen.palette[c][i];
    }
    zotlings_state_saved(text.data(), static_cast<int>(text.size()), state.screen.pixels.data(),
                         state.screen.width, state.screen.height, palette, state.screen.colours);
  }

  // A state file the page has read: put in place, or, when it cannot be loaded, nothing
  // changes and the page says why.
  void LoadWaitingState() {
    int length = 0, width = 0, height = 0;
    if (!zotlings_state_waiting(&length, &width, &height)) return;
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    zotlings_take_state(text.data(), pixels.data());
    std::string error;
    const auto state = ParseStateChunk(text, width, height, pixels, error);
    if (state && PutStateInPlace(*state, loader, error)) {
      stateLoaded = true;
      zotlings_notice("");
      throw WebWorldLoaded{};
    }
    zotlings_notice(("The state cannot be loaded: " + error).c_str());
  }

  void TakeKeys() {
    std::uint8_t keys[2 * kKeyBufferRoom];
    const int count = zotlings_take_keys(keys, static_cast<int>(kKeyBufferRoom));
    if (ReplayPlaying()) return;  // a replay's keys alone drive the run while it plays
    for (int k = 0; k < count; ++k) TypeKey(Keystroke{keys[2 * k] != 0, keys[2 * k + 1]});
  }

  void HandBack(double milliseconds) {
    Show();
    if (milliseconds >= kShortestTimer) {
      emscripten_sleep(static_cast<unsigned>(milliseconds));
    } else {
      zotlings_hand_back();
    }
    lastHandBack_ = emscripten_get_now();
  }

  std::string captionDetail_;
  bool captionChanged_ = false;
  std::vector<std::uint32_t> rgba_;
  std::uint32_t colours_[256] = {};
  double lastHandBack_ = 0;
  double deadline_ = 0;
};

WebDevices devices;
}  // namespace

void UseWebDevices(StateKeeper keepProgram, StateLoader loadProgram) {
  devices.keeper = keepProgram;
  devices.loader = loadProgram;
  UseDevices(&devices, &devices, &devices);
}

bool WebStateLoaded() { return devices.stateLoaded; }

extern "C" EMSCRIPTEN_KEEPALIVE void zotlings_ask_to_save_state() { devices.saveAsked = true; }

void TellPageEnded(int exitCode) {
  devices.Show();
  zotlings_ended(exitCode);
}

}  // namespace zot
