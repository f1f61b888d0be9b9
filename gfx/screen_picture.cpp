/*
 * Paints a text screen or a palette picture into a vector of 0xRRGGBB pixels, row by row from the
 * top left. Both functions resize the caller's vector to fit, so it can be used again from picture
 * to picture.
 */
#include "gfx/screen_picture.h"

#include "gfx/console.h"
#include "gfx/fonts.h"

namespace zot {

namespace {
std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}
}  // namespace

void RenderTextScreen(const TextScreen& text, std::vector<std::uint32_t>& rgb) {
  rgb.resize(static_cast<std::size_t>(kTextPictureWidth) * kTextPictureHeight);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const TextCell cell = text.cells[row][col];
      const std::uint8_t* fg = kTextColours[cell.attr & 0x0F];
      // Only bits 4 to 6 choose the background, and bit 7 is ignored: attribute 0x9E gives colour
      // 14 on colour 1.
      const std::uint8_t* bg = kTextColours[(cell.attr >> 4) & 0x07];
      const std::uint32_t fore = Rgb(fg[0], fg[1], fg[2]);
      const std::uint32_t back = Rgb(bg[0], bg[1], bg[2]);
      const std::uint8_t* glyph = kFont8x14[cell.ch];
      for (int y = 0; y < 14; ++y) {
        std::uint32_t* out = &rgb[static_cast<std::size_t>(row * 14 + y) * kTextPictureWidth + col * 8];
        for (int x = 0; x < 8; ++x) {
          // The highest bit of a glyph byte is the leftmost pixel.
          out[x] = (glyph[y] & (0x80 >> x)) ? fore : back;
        }
      }
    }
  }
}

void RenderIndexed(const std::vector<std::uint8_t>& pixels, const std::uint8_t palette[256][3],
                   std::vector<std::uint32_t>& rgb) {
  // The palette is converted once, and its 256 entries cover every value a pixel byte can have.
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = Rgb(Level8(palette[i][0]), Level8(palette[i][1]), Level8(palette[i][2]));
  }
  rgb.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    rgb[i] = colours[pixels[i]];
  }
}

}  // namespace zot
