#include "port/outputs/screen_picture.h"

#include "gfx/console.h"
#include "gfx/fonts.h"

namespace zot {

namespace {
std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}
}  // namespace

void RenderTextIndexed(const TextScreen& text, std::vector<std::uint8_t>& indices) {
  indices.resize(static_cast<std::size_t>(kTextPictureWidth) * kTextPictureHeight);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const TextCell cell = text.cells[row][col];
      const auto fore = static_cast<std::uint8_t>(cell.attr & 0x0F);
      const auto back = static_cast<std::uint8_t>((cell.attr >> 4) & 0x07);
      const std::uint8_t* glyph = kFont8x14[cell.ch];
      for (int y = 0; y < 14; ++y) {
        std::uint8_t* out =
            &indices[static_cast<std::size_t>(row * 14 + y) * kTextPictureWidth + col * 8];
        for (int x = 0; x < 8; ++x) {
          out[x] = (glyph[y] & (0x80 >> x)) ? fore : back;
        }
      }
    }
  }
}

void RenderTextScreen(const TextScreen& text, std::vector<std::uint32_t>& rgb) {
  std::vector<std::uint8_t> indices;
  RenderTextIndexed(text, indices);
  rgb.resize(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::uint8_t* c = kTextColours[indices[i]];
    rgb[i] = Rgb(c[0], c[1], c[2]);
  }
}

void RenderIndexed(const std::vector<std::uint8_t>& pixels, const std::uint8_t palette[256][3],
                   std::vector<std::uint32_t>& rgb) {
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
