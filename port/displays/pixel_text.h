#pragma once
// Text in the platform's 8 x 8 font on a picture of 0xRRGGBB (or 0xAARRGGBB) pixels, row by
// row: what the window draws around and over the world's picture, never into it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/fonts.h"

namespace zot {

constexpr int kGlyphSize = 8;

class PixelCanvas {
 public:
  // A picture of one colour.
  PixelCanvas(std::vector<std::uint32_t>& pixels, int width, int height, std::uint32_t background)
      : pixels_(pixels), width_(width), height_(height) {
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
  }
  // Over a picture drawn already, of width x height pixels.
  PixelCanvas(std::vector<std::uint32_t>& pixels, int width, int height)
      : pixels_(pixels), width_(width), height_(height) {}

  void Set(int x, int y, std::uint32_t colour) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = colour;
  }

  // width x height pixels from left, top; what falls outside the picture is left out.
  void Box(int left, int top, int width, int height, std::uint32_t colour) {
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) Set(x, y, colour);
    }
  }

  // The text's top left corner at x, y; gives the x after it.
  int Text(int x, int y, std::string_view text, std::uint32_t colour) {
    for (const char ch : text) {
      const std::uint8_t* glyph = kFont8x8[static_cast<std::uint8_t>(ch)];
      for (int row = 0; row < kGlyphSize; ++row) {
        for (int column = 0; column < kGlyphSize; ++column) {
          if ((glyph[row] & (0x80 >> column)) != 0) Set(x + column, y + row, colour);
        }
      }
      x += kGlyphSize;
    }
    return x;
  }

  static int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * kGlyphSize; }

 private:
  std::vector<std::uint32_t>& pixels_;
  int width_;
  int height_;
};

}  // namespace zot
