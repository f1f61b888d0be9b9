#include "port/displays/web_display.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/devices.h"
#include "gfx/keyboard.h"
#include "port/outputs/screen_picture.h"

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

// The page's Save state button, asked while the program waits in a hand-back.
bool saveAsked = false;

class WebDisplay final : public DisplayBackend {
 public:
  void Poll() override {
    TakeRequests();
    if (emscripten_get_now() - lastHandBack_ >= kHandBackMilliseconds) {
      HandBack(0);
    }
  }

  bool WaitForKey() override {
    Show();
    zotlings_wait_for_key();
    lastHandBack_ = emscripten_get_now();
    TakeRequests();
    return true;
  }

  // Delay keeps its time by a deadline carried from call to call.
  void Pause(std::uint16_t milliseconds) override {
    const double now = emscripten_get_now();
    if (deadline_ < now - 100.0) deadline_ = now;  // after a key wait or a stall: start anew
    deadline_ += milliseconds;
    if (deadline_ - now >= kShortestTimer) {
      HandBack(deadline_ - now);
    }
    TakeKeys();
  }

  // Kept until the browser can show it: the population changes nearly every frame.
  void SetCaptionDetail(const std::string& detail) override {
    if (detail == captionDetail_) return;
    captionDetail_ = detail;
    captionChanged_ = true;
  }

  void ShowNotice(const std::string& notice) override { zotlings_notice(notice.c_str()); }

  // The state and its picture, for the page to make its file.
  bool TakeSavedState(const std::string& chunkText, const GraphicsScreen& screen) override {
    std::uint8_t palette[256 * 3];
    for (int c = 0; c < 256; ++c) {
      for (int i = 0; i < 3; ++i) palette[c * 3 + i] = screen.palette[c][i];
    }
    zotlings_state_saved(chunkText.data(), static_cast<int>(chunkText.size()), screen.pixels.data(),
                         screen.width, screen.height, palette, screen.colours);
    return true;
  }

  void ProgramEnded(int exitCode) override {
    Show();
    zotlings_ended(exitCode);
  }

 private:
  void TakeRequests() {
    TakeKeys();
    if (saveAsked) {
      saveAsked = false;
      Reports().UserAsked(DisplayRequest::SaveState);
    }
    TakeWaitingState();
  }

  void TakeKeys() {
    std::uint8_t keys[2 * kKeyBufferRoom];
    const int count = zotlings_take_keys(keys, static_cast<int>(kKeyBufferRoom));
    for (int k = 0; k < count; ++k) {
      Reports().UserTyped(Keystroke{keys[2 * k] != 0, keys[2 * k + 1]});
    }
  }

  // A state file the page has read.
  void TakeWaitingState() {
    int length = 0, width = 0, height = 0;
    if (!zotlings_state_waiting(&length, &width, &height)) return;
    OpenedStateFile file;
    file.chunkText.resize(static_cast<std::size_t>(length));
    file.width = width;
    file.height = height;
    file.pixels.resize(static_cast<std::size_t>(width) * height);
    zotlings_take_state(file.chunkText.data(), file.pixels.data());
    Reports().UserOpenedState(file);
  }

  void Show() {
    if (captionChanged_) {
      captionChanged_ = false;
      zotlings_caption(captionDetail_.c_str());
    }
    if (ScreenChanges == shown_) return;
    shown_ = ScreenChanges;
    const ScreenPicture picture = TakeScreenPicture();
    picture.ToRgb(rgba_);
    for (std::uint32_t& p : rgba_) {  // 0xRRGGBB to the canvas's bytes: red first
      p = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    zotlings_show(rgba_.data(), picture.width, picture.height);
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
  std::uint64_t shown_ = 0;  // the screen's change count of the picture shown
  std::vector<std::uint32_t> rgba_;
  double lastHandBack_ = 0;
  double deadline_ = 0;
};
}  // namespace

std::unique_ptr<DisplayBackend> MakeWebDisplay() { return std::make_unique<WebDisplay>(); }

extern "C" EMSCRIPTEN_KEEPALIVE void zotlings_ask_to_save_state() { saveAsked = true; }

}  // namespace zot
