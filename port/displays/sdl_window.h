#pragma once
// The window itself, through SDL2: opened and closed, its title and full screen, and what
// it draws, the screen's picture and the timeline panel under it. The main thread's only.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "port/displays/display_backend.h"
#include "port/displays/notice_strip.h"
#include "port/displays/rules_panel_overlay.h"
#include "port/displays/window_layout.h"
#include "port/outputs/screen_picture.h"

namespace zot {

class SdlWindow {
 public:
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // False with the reason in error when no window can be opened.
  bool Open(bool fullscreen, std::string& error);
  void SetTitle(const std::string& title);
  void SetFullscreen(bool fullscreen);
  // The timeline changed: its panel is drawn anew the next time it is shown.
  void TimelineChanged() { timelineFresh_ = true; }
  // The line of notices under all, and whether the help is drawn over the picture.
  void SetNotices(const NoticeLines& notices);
  void ShowHelp(bool shown) { helpShown_ = shown; }
  // The panel's column under the pointer, whose figures the panel reads out; none when the
  // pointer is elsewhere.
  void PointAtTimeline(std::optional<int> column) {
    if (column == pointer_) return;
    pointer_ = column;
    timelineFresh_ = true;
  }
  // The rules panel, drawn over the picture while it is shown.
  RulesPanelOverlay& rulesOverlay() { return rulesOverlay_; }
  // The text of the rule changes under the pointer on the timeline, at its column; empty: none.
  // Whether it changed.
  bool ShowRuleChangeTip(const std::string& text, int column);
  // The picture, and the timeline when the layout has a panel for it.
  // part: the picture's pixels drawn into the layout's picture area; over: what the
  // window draws over it all before it is shown.
  void Draw(const ScreenPicture& shown, const WindowLayout& layout, bool integerScale,
            const TimelineView& timeline, const Area& part,
            const std::function<void(SDL_Renderer*)>& over);

 private:
  bool OpenSdl(bool fullscreen, std::string& error);
  void DrawTimeline(const TimelineView& timeline, const Area& panel);
  void DrawNotices(const Area& area);
  void DrawHelp(const Area& picture);

  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::vector<std::uint32_t> picture_;
  SDL_Texture* panelTexture_ = nullptr;
  std::vector<std::uint32_t> panelPixels_;
  bool timelineFresh_ = false;
  NoticeLines notices_;
  SDL_Texture* noticesTexture_ = nullptr;
  bool noticesFresh_ = true;
  bool helpShown_ = false;
  SDL_Texture* helpTexture_ = nullptr;
  std::optional<int> pointer_;
  RulesPanelOverlay rulesOverlay_;
  std::string ruleChangeTip_;
  int ruleChangeTipColumn_ = 0;
};

}  // namespace zot
