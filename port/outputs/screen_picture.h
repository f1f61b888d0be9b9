#pragma once
// What the screen shows, as pictures for the window and the screenshot file.
#include <cstdint>
#include <vector>

#include "gfx/console.h"

namespace zot {

constexpr int kTextPictureWidth = 640;   // 80 columns of 8 pixels
constexpr int kTextPictureHeight = 350;  // 25 rows of 14 pixels

// A palette level of 0 to 63 on the 0 to 255 scale.
inline std::uint8_t Level8(std::uint8_t level) {
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

// A text screen as colour numbers of the 16 text colours, kTextPictureWidth x
// kTextPictureHeight.
void RenderTextIndexed(const TextScreen& text, std::vector<std::uint8_t>& indices);
// A text screen as 0xRRGGBB pixels, kTextPictureWidth x kTextPictureHeight.
void RenderTextScreen(const TextScreen& text, std::vector<std::uint32_t>& rgb);
// Colour numbers through a palette (0-63 levels) as 0xRRGGBB pixels.
void RenderIndexed(const std::vector<std::uint8_t>& pixels, const std::uint8_t palette[256][3],
                   std::vector<std::uint32_t>& rgb);

}  // namespace zot
