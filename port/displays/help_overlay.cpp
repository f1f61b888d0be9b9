#include "port/displays/help_overlay.h"

#include <algorithm>

#include "port/displays/pixel_text.h"

namespace zot {

namespace {
constexpr int kLeft = 24;  // the margin on each side
constexpr int kTop = 16;
constexpr int kRowHeight = 13;
constexpr int kSectionGap = kRowHeight / 2;
constexpr int kColumnGap = 2 * kGlyphSize;  // between the keys and what they do

// The description's words from the text column to the right margin, a line at a time; a
// word longer than the room is cut where the room ends.
std::vector<std::string_view> WrappedLines(std::string_view text, std::size_t room) {
  std::vector<std::string_view> lines;
  while (text.size() > room) {
    std::size_t cut = text.rfind(' ', room);
    if (cut == std::string_view::npos || cut == 0) cut = room;
    lines.push_back(text.substr(0, cut));
    text.remove_prefix(std::min(text.size(), cut + (text[cut] == ' ' ? 1 : 0)));
  }
  lines.push_back(text);
  return lines;
}
}  // namespace

std::vector<PlacedHelpText> LayOutHelp(std::span<const HelpSection> help) {
  std::size_t longestKeys = 0;
  for (const HelpSection& section : help) {
    for (const HelpLine& line : section.lines)
      longestKeys = std::max(longestKeys, line.keys.size());
  }
  const int keysLeft = kLeft + kGlyphSize;
  const int textLeft = keysLeft + static_cast<int>(longestKeys) * kGlyphSize + kColumnGap;
  const auto room =
      static_cast<std::size_t>(std::max(1, (kHelpWidth - kLeft - textLeft) / kGlyphSize));

  std::vector<PlacedHelpText> placed;
  int y = kTop;
  placed.push_back({kLeft, y, kHelpTitle, help_colours::kTitle});
  for (const HelpSection& section : help) {
    y += kRowHeight + kSectionGap;
    placed.push_back({kLeft, y, section.title, help_colours::kTitle});
    for (const HelpLine& line : section.lines) {
      y += kRowHeight;
      placed.push_back({keysLeft, y, line.keys, help_colours::kKeys});
      bool first = true;
      for (std::string_view part : WrappedLines(line.does, room)) {
        if (!first) y += kRowHeight;
        first = false;
        placed.push_back({textLeft, y, part, help_colours::kText});
      }
    }
  }
  return placed;
}

void DrawHelpOverlay(std::span<const HelpSection> help, std::vector<std::uint32_t>& pixels) {
  PixelCanvas overlay(pixels, kHelpWidth, kHelpHeight, 0);
  for (const PlacedHelpText& text : LayOutHelp(help)) {
    overlay.Text(text.x, text.y, text.text, text.colour);
  }
}

}  // namespace zot
