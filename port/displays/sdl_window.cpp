/*
 * Opens the window with its renderer and paints each frame in layers, from the world's picture up
 * to the rules panel, before presenting it. Textures are made when first needed and then kept. The
 * world's picture is uploaded at every Draw, while the timeline and the notices are repainted only
 * when their fresh flags are set. Open must have succeeded before anything is drawn, as the
 * drawing methods use the renderer unchecked.
 */
#include "port/displays/sdl_window.h"

#include <algorithm>
#include <cstdlib>

#include "port/displays/help_overlay.h"
#include "port/displays/timeline_panel.h"
#include "port/displays/timeline_rule_marks.h"

namespace zot {

namespace {
SDL_Rect RectOf(const Area& area) { return SDL_Rect{area.x, area.y, area.w, area.h}; }
}  // namespace

bool SdlWindow::Open(bool fullscreen, std::string& error) {
  // Tested before any call to SDL, so nothing has been started when this fails.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (!OpenSdl(fullscreen, error)) {
    // SDL's message may be empty, and the caller should still have something to show.
    if (error.empty()) error = "unknown error";
    return false;
  }
  return true;
}

bool SdlWindow::OpenSdl(bool fullscreen, std::string& error) {
  // Both hints come before what reads them: the screen saver's when video starts, the scaling's
  // when a texture is created. "nearest" keeps the enlarged pixels sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Set right after SDL_Init succeeds, so that the destructor shuts SDL down even if a later step
  // here fails.
  initialised_ = true;
  // SDL falls back to drivers that show nothing when there is no display at all.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    error = "no display found (is DISPLAY or WAYLAND_DISPLAY set?)";
    return false;
  }
  window_ =
      SDL_CreateWindow("Zotlings", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                       SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) {
    // Without an accelerated renderer, SDL's software one is tried before giving up.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // SDL sends text events only while text input is on, and typed characters arrive through them.
  SDL_StartTextInput();
  return true;
}

SdlWindow::~SdlWindow() {
  // Textures belong to the renderer and the renderer to the window, so they go in that order. The
  // tests for null let this run after an Open that stopped halfway.
  if (helpTexture_ != nullptr) SDL_DestroyTexture(helpTexture_);
  if (noticesTexture_ != nullptr) SDL_DestroyTexture(noticesTexture_);
  // The overlay does not free its texture by itself, so this must come before the renderer is
  // destroyed.
  rulesOverlay_.Release();
  if (panelTexture_ != nullptr) SDL_DestroyTexture(panelTexture_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (initialised_) SDL_Quit();
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindow::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::ShowRuleChangeTip(const std::string& text, int column) {
  // The column matters only while there is a text: an empty tip that moves is no change. True
  // tells the caller that the timeline has to be drawn again.
  if (text == ruleChangeTip_ && (text.empty() || column == ruleChangeTipColumn_)) return false;
  ruleChangeTip_ = text;
  ruleChangeTipColumn_ = column;
  timelineFresh_ = true;
  return true;
}

void SdlWindow::Draw(const ScreenPicture& shown, const WindowLayout& layout, bool integerScale,
                     const TimelineView& timeline, const Area& part,
                     const std::function<void(SDL_Renderer*)>& over) {
  SDL_RenderSetLogicalSize(renderer_, layout.width, layout.height);
  SDL_RenderSetIntegerScale(renderer_, integerScale ? SDL_TRUE : SDL_FALSE);
  shown.ToRgb(picture_);
  const int width = shown.width;
  const int height = shown.height;
  // The texture is kept until the picture's size changes. If creating it fails, the null pointer
  // makes the next Draw try again.
  if (texture_ == nullptr || width != textureWidth_ || height != textureHeight_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureWidth_ = width;
    textureHeight_ = height;
  }
  if (texture_ == nullptr) return;
  // SDL's RGB888 format takes 4 bytes a pixel, hence the row length of width * 4.
  SDL_UpdateTexture(texture_, nullptr, picture_.data(), width * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect pictureArea = RectOf(layout.picture);
  const SDL_Rect source = RectOf(part);
  // The zoom happens here: a part 160 pixels wide, stretched over an area 640 wide, shows each of
  // the world's pixels 4 wide.
  SDL_RenderCopy(renderer_, texture_, &source, &pictureArea);
  if (layout.panel.w > 0) DrawTimeline(timeline, layout.panel);
  if (over) over(renderer_);
  DrawNotices(layout.notices);
  if (helpShown_) DrawHelp(layout.picture);
  // Comes after the other layers, so the panel lies over the help too.
  rulesOverlay_.Draw(renderer_, layout);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::DrawTimeline(const TimelineView& timeline, const Area& panel) {
  if (panelTexture_ == nullptr) {
    panelTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                          kTimelinePanelWidth, kTimelinePanelHeight);
    if (panelTexture_ == nullptr) return;
    timelineFresh_ = true;
  }
  if (timelineFresh_) {
    DrawTimelinePanel(timeline, panelPixels_, pointer_);
    // The tip goes into the same pixels as the timeline, so it has to be painted after it. Setting
    // the fresh flag for a new tip therefore repaints both.
    DrawRuleChangeTip(ruleChangeTip_, ruleChangeTipColumn_, panelPixels_);
    SDL_UpdateTexture(panelTexture_, nullptr, panelPixels_.data(), kTimelinePanelWidth * 4);
    timelineFresh_ = false;
  }
  const SDL_Rect panelArea = RectOf(panel);
  SDL_RenderCopy(renderer_, panelTexture_, nullptr, &panelArea);
}

void SdlWindow::SetNotices(const NoticeLines& notices) {
  // The flag is kept if already set, so a change still waiting to be drawn is not lost when the
  // same notices are set again.
  noticesFresh_ = noticesFresh_ || notices != notices_;
  notices_ = notices;
}

void SdlWindow::DrawNotices(const Area& area) {
  if (noticesTexture_ == nullptr) {
    noticesTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                        kNoticeStripWidth, kNoticeStripHeight);
    if (noticesTexture_ == nullptr) return;
    noticesFresh_ = true;
  }
  if (noticesFresh_) {
    std::vector<std::uint32_t> pixels;
    DrawNoticeStrip(notices_, pixels);
    SDL_UpdateTexture(noticesTexture_, nullptr, pixels.data(), kNoticeStripWidth * 4);
    noticesFresh_ = false;
  }
  const SDL_Rect stripArea = RectOf(area);
  SDL_RenderCopy(renderer_, noticesTexture_, nullptr, &stripArea);
}

// A veil over the picture, and the text over the middle of it, in a 4:3 area of it, so that
// its text keeps its shape.
void SdlWindow::DrawHelp(const Area& picture) {
  if (helpTexture_ == nullptr) {
    helpTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     kHelpWidth, kHelpHeight);
    if (helpTexture_ == nullptr) return;
    std::vector<std::uint32_t> pixels;
    DrawHelpOverlay(WindowHelp(), pixels);
    SDL_UpdateTexture(helpTexture_, nullptr, pixels.data(), kHelpWidth * 4);
    SDL_SetTextureBlendMode(helpTexture_, SDL_BLENDMODE_BLEND);
  }
  const SDL_Rect veil = RectOf(picture);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The veil's colour is 0xAARRGGBB, while SDL wants red, green, blue and alpha apart.
  SDL_SetRenderDrawColor(renderer_, help_colours::kVeil >> 16 & 0xFF,
                         help_colours::kVeil >> 8 & 0xFF, help_colours::kVeil & 0xFF,
                         help_colours::kVeil >> 24);
  SDL_RenderFillRect(renderer_, &veil);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The largest area of the help's shape that fits, centred: a 1000 x 600 picture gives 800 x 600
  // with 100 free on either side, a 600 x 600 one gives 600 x 450. Multiplying before dividing
  // matters, as 4 / 3 in whole numbers would be 1.
  const int width = std::min(picture.w, picture.h * kHelpWidth / kHelpHeight);
  const int height = width * kHelpHeight / kHelpWidth;
  const SDL_Rect area{picture.x + (picture.w - width) / 2, picture.y + (picture.h - height) / 2,
                      width, height};
  SDL_RenderCopy(renderer_, helpTexture_, nullptr, &area);
}

}  // namespace zot
