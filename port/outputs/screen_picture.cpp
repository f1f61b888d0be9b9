#include "port/outputs/screen_picture.h"

#include "gfx/console.h"
#include "gfx/fonts.h"
#include "gfx/graph.h"
#include "gfx/platform_world.h"

namespace zot {

namespace {
// The text screen as colour numbers of the 16 text colours.
void RenderTextIndexed(const TextScreen& text, std::vector<std::uint8_t>& indices) {
  indices.resize(static_cast<std::size_t>(kTextPictureWidth) * kTextPictureHeight);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const TextCell cell = text.cells[row][col];
      const auto fore = static_cast<std::uint8_t>(cell.attr & 0x0F);
      // Three bits for the background, the top bit left out: attribute 0x1E gives foreground 14 on
      // background 1, and so does 0x9E.
      const auto back = static_cast<std::uint8_t>((cell.attr >> 4) & 0x07);
      const std::uint8_t* glyph = kFont8x14[cell.ch];
      for (int y = 0; y < 14; ++y) {
        std::uint8_t* out =
            &indices[static_cast<std::size_t>(row * 14 + y) * kTextPictureWidth + col * 8];
        for (int x = 0; x < 8; ++x) {
          // The highest bit of a glyph's row is its leftmost pixel.
          out[x] = (glyph[y] & (0x80 >> x)) ? fore : back;
        }
      }
    }
  }
}
}  // namespace

ScreenPicture TakeScreenPicture() {
  ScreenPicture picture;
  const GraphicsScreen& s = Graphics();
  picture.graphics = s.open;
  if (s.open) {
    picture.width = s.width;
    picture.height = s.height;
    picture.indices = s.pixels;
    picture.colourCount = s.colours;
    for (int c = 0; c < 256; ++c) {
      for (int i = 0; i < 3; ++i) picture.colours[c][i] = Level8(s.palette[c][i]);
    }
    return picture;
  }
  RenderTextIndexed(Platform().Console, picture.indices);
  for (int c = 0; c < 16; ++c) {
    for (int i = 0; i < 3; ++i) picture.colours[c][i] = kTextColours[c][i];
  }
  return picture;
}

void ScreenPicture::ToRgb(std::vector<std::uint32_t>& rgb) const {
  // Holds an entry for every value of a byte, so no index can fall outside; red 170, green 85,
  // blue 0 becomes 0xAA5500.
  std::uint32_t table[256];
  for (int c = 0; c < 256; ++c) {
    table[c] =
        std::uint32_t{colours[c][0]} << 16 | std::uint32_t{colours[c][1]} << 8 | colours[c][2];
  }
  rgb.resize(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    rgb[i] = table[indices[i]];
  }
}

}  // namespace zot
