#include "port/displays/sdl_window.h"

#include <cstdlib>

#include "port/displays/timeline_panel.h"

namespace zot {

namespace {
SDL_Rect RectOf(const Area& area) { return SDL_Rect{area.x, area.y, area.w, area.h}; }
}  // namespace

bool SdlWindow::Open(bool fullscreen, std::string& error) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (!OpenSdl(fullscreen, error)) {
    if (error.empty()) error = "unknown error";
    return false;
  }
  return true;
}

bool SdlWindow::OpenSdl(bool fullscreen, std::string& error) {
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
  window_ =
      SDL_CreateWindow("Zotlings", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                       SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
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

SdlWindow::~SdlWindow() {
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

void SdlWindow::Draw(const ScreenPicture& shown, const WindowLayout& layout, bool integerScale,
                     const TimelineView& timeline, const Area& part,
                     const std::function<void(SDL_Renderer*)>& over) {
  SDL_RenderSetLogicalSize(renderer_, layout.width, layout.height);
  SDL_RenderSetIntegerScale(renderer_, integerScale ? SDL_TRUE : SDL_FALSE);
  shown.ToRgb(picture_);
  const int width = shown.width;
  const int height = shown.height;
  if (texture_ == nullptr || width != textureWidth_ || height != textureHeight_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureWidth_ = width;
    textureHeight_ = height;
  }
  if (texture_ == nullptr) return;
  SDL_UpdateTexture(texture_, nullptr, picture_.data(), width * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect pictureArea = RectOf(layout.picture);
  const SDL_Rect source = RectOf(part);
  SDL_RenderCopy(renderer_, texture_, &source, &pictureArea);
  if (layout.panel.w > 0) DrawTimeline(timeline, layout.panel);
  if (over) over(renderer_);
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
    DrawTimelinePanel(timeline, panelPixels_);
    SDL_UpdateTexture(panelTexture_, nullptr, panelPixels_.data(), kTimelinePanelWidth * 4);
    timelineFresh_ = false;
  }
  const SDL_Rect panelArea = RectOf(panel);
  SDL_RenderCopy(renderer_, panelTexture_, nullptr, &panelArea);
}

}  // namespace zot
