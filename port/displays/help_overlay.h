#pragma once
// The window's help over the picture (F1): its sections of keys in the platform's font on a
// dark veil that lets the world show through a little. The display draws it over the
// picture it shows; the world's screen never holds it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "port/displays/help_text.h"

namespace zot {

constexpr int kHelpWidth = 640;
constexpr int kHelpHeight = 480;

namespace help_colours {
constexpr std::uint32_t kVeil = 0xE80C0C18;  // 0xAARRGGBB, over the whole picture
constexpr std::uint32_t kTitle = 0xFFFFC85A;
constexpr std::uint32_t kKeys = 0xFF8CC8FF;
constexpr std::uint32_t kText = 0xFFE1E1E1;
}  // namespace help_colours

// A text of the help and the top left corner of its first glyph.
struct PlacedHelpText {
  int x;
  int y;
  std::string_view text;
  std::uint32_t colour;
};
// Where the help's texts go: the keys in a column as wide as the longest of them, what they
// do beside it, wrapped at the word before the right margin.
std::vector<PlacedHelpText> LayOutHelp(std::span<const HelpSection> help);

// kHelpWidth x kHelpHeight 0xAARRGGBB pixels, row by row: the text, on nothing, for the
// display to draw over the picture's veil.
void DrawHelpOverlay(std::span<const HelpSection> help, std::vector<std::uint32_t>& pixels);

}  // namespace zot
