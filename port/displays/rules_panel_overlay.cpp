/*
 * Keeps the panel's picture in a texture, repaints it only when marked as changed, and copies it
 * over the world's picture at a whole multiple of its size. Draw leaves the place in area_, which
 * PanelPixelAt reads, so a point is judged by where the panel was last drawn.
 */
#include "port/displays/rules_panel_overlay.h"

#include <algorithm>
#include <cmath>

namespace zot {

namespace {
constexpr int kMargin = 8;  // screen pixels from the picture's corner
}  // namespace

void RulesPanelOverlay::Release() {
  // The pointer is cleared so that a second call does nothing and a later Draw makes a new
  // texture.
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

void RulesPanelOverlay::Draw(SDL_Renderer* renderer, const WindowLayout& layout) {
  if (panel_ == nullptr) return;
  if (texture_ == nullptr) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kRulesPanelWidth, kRulesPanelHeight);
    if (texture_ == nullptr) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    // A new texture has no defined content, so it must be filled even if the panel has not
    // changed.
    fresh_ = true;
  }
  if (fresh_) {
    DrawRulesPanel(*panel_, pixels_);
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kRulesPanelWidth * 4);
    fresh_ = false;
  }
  // The picture in screen pixels, as the renderer's logical size places it.
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer, &viewport);
  const float left = (viewport.x + layout.picture.x) * scaleX;
  const float top = (viewport.y + layout.picture.y) * scaleY;
  const float width = layout.picture.w * scaleX;
  const float height = layout.picture.h * scaleY;
  // The largest whole times that leaves most of the picture in view.
  const int times = std::max(1, static_cast<int>(std::min(width * 0.62f / kRulesPanelWidth,
                                                          height * 0.96f / kRulesPanelHeight)));
  const SDL_Rect onScreen{
      static_cast<int>(std::lround(left + width)) - kMargin - kRulesPanelWidth * times,
      static_cast<int>(std::lround(top)) + kMargin, kRulesPanelWidth * times,
      kRulesPanelHeight * times};
  // The placing above undone, from screen pixels back to logical ones.
  area_ = SDL_FRect{onScreen.x / scaleX - viewport.x, onScreen.y / scaleY - viewport.y,
                    onScreen.w / scaleX, onScreen.h / scaleY};
  // Drawn in screen pixels, then the logical size again, by which mouse events are given.
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  SDL_RenderCopy(renderer, texture_, nullptr, &onScreen);
  SDL_RenderSetLogicalSize(renderer, layout.width, layout.height);
}

std::optional<SDL_Point> RulesPanelOverlay::PanelPixelAt(int x, int y) const {
  // The area is empty until the first Draw, which also keeps the divisions below from dividing by
  // zero.
  if (panel_ == nullptr || area_.w <= 0 || area_.h <= 0) return std::nullopt;
  const float px = (static_cast<float>(x) + 0.5f - area_.x) * kRulesPanelWidth / area_.w;
  const float py = (static_cast<float>(y) + 0.5f - area_.y) * kRulesPanelHeight / area_.h;
  if (px < 0 || py < 0 || px >= kRulesPanelWidth || py >= kRulesPanelHeight) return std::nullopt;
  return SDL_Point{static_cast<int>(px), static_cast<int>(py)};
}

}  // namespace zot
