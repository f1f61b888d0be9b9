#include "port/displays/inspector_panel.h"

#include <string_view>

#include "port/displays/pixel_text.h"

namespace zot {

namespace {
namespace colours = inspector_colours;
constexpr int kTitleTop = 6;
constexpr int kSurroundingsTop = 226;
constexpr int kEnlarged = 9;  // the panel's pixels across of a pixel of the surroundings
// Centres the square: 21 * 9 = 189 pixels of 240 leave 25 on the left.
constexpr int kSurroundingsLeft = (kInspectorPanelWidth - kSurroundings * kEnlarged) / 2;
constexpr int kHintsTop = kSurroundingsTop + kSurroundings * kEnlarged + 8;

// The panel's pixels, on its background.
class Pixels : public PixelCanvas {
 public:
  explicit Pixels(std::vector<std::uint32_t>& pixels)
      : PixelCanvas(pixels, kInspectorPanelWidth, kInspectorPanelHeight, colours::kBackground) {}
};

// Pads the label to 11 characters so that the values line up. The longest label, "generation", has
// 10 and keeps one space; resize would cut a label longer than 11.
std::string Line(std::string_view label, const std::string& value) {
  std::string line(label);
  line.resize(11, ' ');
  return line + value;
}

std::string Number(long long value) { return std::to_string(value); }

void DrawSurroundings(Pixels& pixels, const ZotlingLook& look, const ScreenPicture& picture) {
  const int half = kSurroundings / 2;
  for (int dy = -half; dy <= half; ++dy) {
    for (int dx = -half; dx <= half; ++dx) {
      const int x = look.x + dx;
      const int y = look.y + dy;
      // Stays black for places beyond the picture's edge, so a Zotling in a corner is still in the
      // middle of the square.
      std::uint32_t colour = 0x000000;
      // The size test keeps the index below inside the picture: when the indices do not match
      // width times height, the whole square is black.
      if (x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
          picture.indices.size() == static_cast<std::size_t>(picture.width) * picture.height) {
        const auto& rgb =
            picture.colours[picture.indices[static_cast<std::size_t>(y) * picture.width + x]];
        colour = static_cast<std::uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
      }
      pixels.Box(kSurroundingsLeft + (dx + half) * kEnlarged,
                 kSurroundingsTop + (dy + half) * kEnlarged, kEnlarged, kEnlarged, colour);
    }
  }
  // A frame around the Zotling's own pixel, in the middle.
  const int left = kSurroundingsLeft + half * kEnlarged - 1;
  const int top = kSurroundingsTop + half * kEnlarged - 1;
  // Two more than an enlarged pixel, so the lines run just outside the middle 9 x 9 block and
  // leave its colour whole. They cover the edges of its neighbours and must be drawn after them.
  const int side = kEnlarged + 2;
  pixels.Box(left, top, side, 1, colours::kRing);
  pixels.Box(left, top + side - 1, side, 1, colours::kRing);
  pixels.Box(left, top, 1, side, colours::kRing);
  pixels.Box(left + side - 1, top, 1, side, colours::kRing);
}
}  // namespace

// Needs the picture's area already set. The width keeps the panel's 240 to 480 shape at the
// picture's height: a picture 960 high gets a panel 480 wide. Each call widens the layout again,
// so call it once for a layout.
void AddInspectorPanel(WindowLayout& layout) {
  const Area& picture = layout.picture;
  layout.inspector = Area{picture.x + picture.w, picture.y,
                          kInspectorPanelWidth * picture.h / kInspectorPanelHeight, picture.h};
  layout.width += layout.inspector.w;
}

std::vector<std::string> InspectorLines(const InspectionView& view) {
  std::vector<std::string> lines;
  if (view.number == 0) return lines;
  const ZotlingLook& look = view.look;
  lines.push_back(Line("number", Number(view.number)));
  lines.push_back(Line("parent", view.parent != 0 ? Number(view.parent) : "-"));
  lines.push_back(Line("generation", Number(view.generation)));
  lines.push_back(Line("children", Number(view.children)));
  lines.push_back(Line("born", view.born != 0 ? "frame " + Number(view.born) : "-"));
  // Its own values once seen alive; an ancestor selected after its death has the book's only.
  const auto seen = [&](const std::string& value) { return view.looked ? value : "-"; };
  lines.push_back(Line("life left", seen(Number(look.age))));  // Age counts down to the end
  lines.push_back(Line("satiety", seen(Number(look.satiety))));
  lines.push_back(Line("sight", seen(Number(look.sight))));
  lines.push_back(Line("position", seen(Number(look.x) + ", " + Number(look.y))));
  if (view.alive) {
    lines.push_back(Line("slot", Number(look.slot)));
    // What it goes after, two words a line at most, within the panel's width.
    std::string doing = WhatItDoes(look);
    lines.push_back(Line("doing", ""));
    for (std::size_t from = 0; from < doing.size();) {
      std::size_t comma = doing.find(", ", from);
      const std::size_t end = comma == std::string::npos ? doing.size() : comma;
      lines.push_back("  " + doing.substr(from, end - from));
      from = comma == std::string::npos ? doing.size() : comma + 2;
    }
    if (look.walkingToFood) {
      lines.push_back("  to " + Number(look.foodX) + ", " + Number(look.foodY));
    }
  } else {
    lines.push_back(view.died != 0 ? "died in frame " + Number(view.died) : "died");
    lines.push_back(view.cause.empty() ? "" : "of " + view.cause);
  }
  return lines;
}

void DrawInspectorPanel(const InspectionView& view, const ScreenPicture& picture,
                        std::vector<std::uint32_t>& pixels) {
  Pixels panel(pixels);
  if (view.number == 0) {
    panel.Text(kInspectorTextLeft, kTitleTop, "INSPECTOR", colours::kTitle);
    panel.Text(kInspectorTextLeft, kInspectorLineTop, view.answer, colours::kText);
    return;
  }
  panel.Text(kInspectorTextLeft, kTitleTop, view.alive ? "ZOTLING" : "ZOTLING, DEAD",
             view.alive ? colours::kTitle : colours::kDead);
  int y = kInspectorLineTop;
  for (const std::string& line : InspectorLines(view)) {
    panel.Text(kInspectorTextLeft, y, line, colours::kText);
    y += kInspectorLineStep;
  }
  if (view.alive) DrawSurroundings(panel, view.look, picture);
  y = kHintsTop;
  const auto hint = [&](std::string_view text) {
    panel.Text(kInspectorTextLeft, y, text, colours::kHint);
    y += kInspectorLineStep;
  };
  if (!view.answer.empty()) hint(view.answer);
  hint("Tab     next near pointer");
  if (view.parent != 0)
    hint(view.parentAlive ? "Ctrl+Up   its parent" : "Ctrl+Up   its parent, dead");
  if (view.childAlive) hint("Ctrl+Down eldest child");
  hint("Wheel zoom, drag pan");
  hint("Ctrl+Home whole picture");
}

}  // namespace zot
