#pragma once
// The rules panel as the window draws it: over the picture's top right corner, in whole
// screen pixels of the panel's own (the picture may be scaled by any factor), and the
// panel's pixel under a point of the window. The main thread's only.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "port/displays/rules_panel.h"
#include "port/displays/window_layout.h"

namespace zot {

class RulesPanelOverlay {
 public:
  // The panel to draw, or null for none; drawn anew the next time.
  void Show(const RulesPanel* panel) {
    panel_ = panel;
    fresh_ = true;
  }
  bool Shown() const { return panel_ != nullptr; }
  // The panel changed: drawn anew the next time.
  void Changed() { fresh_ = true; }
  // Over the picture of the layout, which the renderer scales to the window.
  void Draw(SDL_Renderer* renderer, const WindowLayout& layout);
  // Before the renderer goes.
  void Release();
  // The panel's pixel under x, y of the window's logical pixels, if it is on the panel.
  std::optional<SDL_Point> PanelPixelAt(int x, int y) const;

 private:
  const RulesPanel* panel_ = nullptr;
  bool fresh_ = true;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  SDL_FRect area_{};  // where it was drawn, in logical pixels
};

}  // namespace zot
