#include "port/displays/web_display.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "gfx/devices.h"
#include "gfx/keyboard.h"
#include "gfx/platform_world.h"
#include "gfx/wait_path.h"
#include "port/displays/help_text.h"
#include "port/displays/timeline_columns.h"
#include "port/displays/web_inspector.h"
#include "port/displays/web_rules.h"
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
EM_JS(int, zotlings_help_shown, (), { return Module.zotlingsPage.helpShown ? 1 : 0; });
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
EM_JS(int, zotlings_state_waiting, (int* nameLength, int* textLength, int* width, int* height), {
  const state = Module.zotlingsPage.waitingState;
  if (!state) return 0;
  HEAP32[nameLength >> 2] = state.name.length;
  HEAP32[textLength >> 2] = state.text.length;
  HEAP32[width >> 2] = state.width;
  HEAP32[height >> 2] = state.height;
  return 1;
});
EM_JS(void, zotlings_take_state, (char* name, char* text, std::uint8_t* pixels), {
  const state = Module.zotlingsPage.waitingState;
  Module.zotlingsPage.waitingState = null;
  HEAPU8.set(state.name, name);
  HEAPU8.set(state.text, text);
  HEAPU8.set(state.pixels, pixels);
});
EM_JS(void, zotlings_notice, (const char* text),
      { Module.zotlingsPage.notice(UTF8ToString(text)); });
EM_JS(void, zotlings_status, (const char* text),
      { Module.zotlingsPage.status(UTF8ToString(text)); });
// The help's text: a section's title on a line of its own, then its lines, each the keys, a
// tab and what they do; a blank line between sections.
EM_JS(void, zotlings_help, (const char* text), { Module.zotlingsPage.help(UTF8ToString(text)); });
// columnFrames: the frames before each column and after the last, columns + 1 of them;
// worldKinds: how each world began, as WorldStartKind numbers them.
EM_JS(void, zotlings_timeline,
      (double lastFrame, double shownFrame, int goneBack, const double* worldStarts,
       const std::uint8_t* worldKinds, int worldCount, const std::uint16_t* population,
       const std::uint32_t* food, const std::uint32_t* births, const std::uint32_t* deaths,
       const double* columnFrames, int columns),
      {
        Module.zotlingsPage.timeline({
          lastFrame : lastFrame,
          shownFrame : shownFrame,
          goneBack : goneBack != 0,
          worldStarts : HEAPF64.slice(worldStarts >> 3, (worldStarts >> 3) + worldCount),
          worldStartKinds : HEAPU8.slice(worldKinds, worldKinds + worldCount),
          population : HEAPU16.slice(population >> 1, (population >> 1) + columns),
          food : HEAPU32.slice(food >> 2, (food >> 2) + columns),
          births : HEAPU32.slice(births >> 2, (births >> 2) + columns),
          deaths : HEAPU32.slice(deaths >> 2, (deaths >> 2) + columns),
          columnFrames : HEAPF64.slice(columnFrames >> 3, (columnFrames >> 3) + columns + 1),
        });
      });

namespace zot {

namespace {
// The browser paints and delivers keys only while the program has handed control back:
// at speed 0 that happens about 60 times a second.
constexpr double kHandBackMilliseconds = 1000.0 / 60.0;
// Browsers make a timer wait at least this long: shorter pauses are carried to the next.
constexpr double kShortestTimer = 4.0;

// The page's Save state button, asked while the program waits in a hand-back.
bool saveAsked = false;

// What the page asked of the session's history while the program was away, in order: a
// request, or a frame to go to. A drag on the timeline asks for frame after frame: only the
// last of them counts. The queue is short, so that a held button, which repeats, stops soon
// after it is let go.
struct HistoryRequest {
  std::optional<DisplayRequest> request;
  long long frame = 0;
};
std::deque<HistoryRequest> historyRequests;
constexpr std::size_t kHistoryRequestRoom = 4;

void AskHistory(const HistoryRequest& asked) {
  if (!asked.request && !historyRequests.empty() && !historyRequests.back().request) {
    historyRequests.back() = asked;
  } else if (historyRequests.size() < kHistoryRequestRoom) {
    historyRequests.push_back(asked);
  }
}

// The page's help, from the same table as the window's.
std::string PageHelpText() {
  std::string text;
  for (const HelpSection& section : PageHelp()) {
    text += (text.empty() ? "" : "\n") + std::string(section.title) + "\n";
    for (const HelpLine& line : section.lines) {
      text += std::string(line.keys) + "\t" + std::string(line.does) + "\n";
    }
  }
  return text;
}

class WebDisplay final : public DisplayBackend {
 public:
  WebDisplay() { zotlings_help(PageHelpText().c_str()); }

  ZOT_WAIT_PATH void Poll() override {
    TakeRequests();
    if (emscripten_get_now() - lastHandBack_ >= kHandBackMilliseconds) {
      HandBack(0);
    }
  }

  ZOT_WAIT_PATH bool WaitForKey() override {
    Show();
    // A request left by one that went to a frame is taken at once, without a wait.
    if (historyRequests.empty() && !RuleChangesAskedFromPage() && !InspectorAsked()) {
      zotlings_wait_for_key();
    }
    lastHandBack_ = emscripten_get_now();
    TakeRequests();
    return true;
  }

  // Delay keeps its time by a deadline carried from call to call.
  ZOT_WAIT_PATH void Pause(std::uint16_t milliseconds) override {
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

  StatusLine StatusLineWords() const override { return StatusLine::PageButtons; }
  void ShowStatus(const std::string& status) override { zotlings_status(status.c_str()); }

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

  bool WantsTimeline() const override { return true; }
  bool HoldsTheWorld() const override { return zotlings_help_shown() != 0; }

  // With the frames each column holds, as the session reduced the figures to them.
  void ShowTimeline(const TimelineView& view) override {
    worldStarts_.assign(view.worldStarts.begin(), view.worldStarts.end());
    worldKinds_.assign(worldStarts_.size(),
                       static_cast<std::uint8_t>(WorldStartKind::LowResolution));
    for (std::size_t i = 0; i < worldKinds_.size() && i < view.worldStartKinds.size(); ++i) {
      worldKinds_[i] = static_cast<std::uint8_t>(view.worldStartKinds[i]);
    }
    std::size_t columns = view.lastFrame > 0 ? view.population.size() : 0;
    if (view.food.size() != columns || view.births.size() != columns ||
        view.deaths.size() != columns) {
      columns = 0;
    }
    columnFrames_.assign(columns + 1, 0.0);
    if (columns > 0) {
      const TimelineColumns layout(columns, view.lastFrame);
      for (std::size_t c = 1; c <= columns; ++c) {
        columnFrames_[c] = static_cast<double>(layout.FramesBefore(c));
      }
    }
    zotlings_timeline(static_cast<double>(view.lastFrame), static_cast<double>(view.shownFrame),
                      view.goneBack ? 1 : 0, worldStarts_.data(), worldKinds_.data(),
                      static_cast<int>(worldStarts_.size()), view.population.data(),
                      view.food.data(), view.births.data(), view.deaths.data(),
                      columnFrames_.data(), static_cast<int>(columns));
    ShowRuleChangesInPage(view.ruleChanges);
  }

  void ShowRules(const WorldRules& /*rules*/) override { TellPageRulesChanged(); }
  // Handed to the page with the next picture.
  void ShowInspection(const InspectionView& view) override {
    inspection_ = InspectionJson(view);
    inspectionChanged_ = true;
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
    TakeHistoryRequests();
    TakeRuleChangesAskedFromPage(Reports());
    TakeInspectorAsks(Reports());
  }

  // Each request is taken off before it is reported: going to a frame goes on from there
  // at once, and the rest wait for the next look.
  void TakeHistoryRequests() {
    while (!historyRequests.empty()) {
      const HistoryRequest next = historyRequests.front();
      historyRequests.pop_front();
      if (next.request) {
        Reports().UserAsked(*next.request);
      } else {
        Reports().UserWentTo(next.frame);
      }
    }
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
    int nameLength = 0, length = 0, width = 0, height = 0;
    if (!zotlings_state_waiting(&nameLength, &length, &width, &height)) return;
    OpenedStateFile file;
    file.name.resize(static_cast<std::size_t>(nameLength));
    file.chunkText.resize(static_cast<std::size_t>(length));
    file.width = width;
    file.height = height;
    file.pixels.resize(static_cast<std::size_t>(width) * height);
    zotlings_take_state(file.name.data(), file.chunkText.data(), file.pixels.data());
    Reports().UserOpenedState(file);
  }

  void Show() {
    if (captionChanged_) {
      captionChanged_ = false;
      zotlings_caption(captionDetail_.c_str());
    }
    if (inspectionChanged_) {
      inspectionChanged_ = false;
      ShowInspectionInPage(inspection_);
    }
    if (Platform().ScreenChanges == shown_) return;
    shown_ = Platform().ScreenChanges;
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
  std::string inspection_;  // as JSON
  bool inspectionChanged_ = false;
  std::uint64_t shown_ = 0;  // the screen's change count of the picture shown
  std::vector<std::uint32_t> rgba_;
  std::vector<double> worldStarts_;  // the timeline's, as the page's numbers
  std::vector<std::uint8_t> worldKinds_;
  std::vector<double> columnFrames_;  // the frames before each of its columns
  double lastHandBack_ = 0;
  double deadline_ = 0;
};
}  // namespace

std::unique_ptr<DisplayBackend> MakeWebDisplay() { return std::make_unique<WebDisplay>(); }

extern "C" EMSCRIPTEN_KEEPALIVE void zotlings_ask_to_save_state() { saveAsked = true; }

// The timeline's buttons, by number as page.js numbers them.
extern "C" EMSCRIPTEN_KEEPALIVE void zotlings_ask_history(int button) {
  constexpr DisplayRequest kButtons[] = {DisplayRequest::Back, DisplayRequest::Forward,
                                         DisplayRequest::PlayOn};
  if (button < 0 || button >= static_cast<int>(std::size(kButtons))) return;
  AskHistory({kButtons[button], 0});
}

// A frame of the history to go to: a place on the timeline, or window.zotlings.goTo.
extern "C" EMSCRIPTEN_KEEPALIVE void zotlings_go_to(double frame) {
  if (std::isnan(frame)) return;
  AskHistory({std::nullopt, std::llround(std::clamp(frame, 0.0, 1e15))});
}

}  // namespace zot
