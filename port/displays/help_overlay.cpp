/*
 * Lays out the help top down with one running y: the title, then each section's title and lines.
 */
#include "port/displays/help_overlay.h"

#include "port/displays/pixel_text.h"

namespace zot {

namespace {
constexpr int kLeft = 24;
constexpr int kTextLeft = kLeft + 14 * kGlyphSize;  // after the keys' column
constexpr int kRowHeight = 15;
}  // namespace

void DrawHelpOverlay(std::span<const HelpSection> help, std::vector<std::uint32_t>& pixels) {
  // The background is 0, fully transparent, so that only the letters cover the picture.
  PixelCanvas overlay(pixels, kHelpWidth, kHelpHeight, 0);
  int y = 16;
  overlay.Text(kLeft, y, kHelpTitle, help_colours::kTitle);
  for (const HelpSection& section : help) {
    // One and a half rows, 22 pixels in whole numbers, set a section apart: the first title is at
    // y 38, its first line at 53.
    y += kRowHeight * 3 / 2;
    overlay.Text(kLeft, y, section.title, help_colours::kTitle);
    for (const HelpLine& line : section.lines) {
      y += kRowHeight;
      overlay.Text(kLeft + kGlyphSize, y, line.keys, help_colours::kKeys);
      overlay.Text(kTextLeft, y, line.does, help_colours::kText);
    }
  }
}

}  // namespace zot
