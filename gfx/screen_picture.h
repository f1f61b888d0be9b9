#pragma once
// What the screen shows, as pictures for the window and the screenshot file.
#include <cstdint>
#include <vector>

namespace zot {

constexpr int kTextPictureWidth = 640;   // 80 columns of 8 pixels
constexpr int kTextPictureHeight = 350;  // 25 rows of 14 pixels

// A palette level of 0 to 63 on the 0 to 255 scale.
inline std::uint8_t Level8(std::uint8_t level) {
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

// The text screen as 0xRRGGBB pixels, kTextPictureWidth x kTextPictureHeight.
void RenderTextScreen(std::vector<std::uint32_t>& rgb);
// The graphics screen through its palette as 0xRRGGBB pixels, at the mode's size.
void RenderGraphicsScreen(std::vector<std::uint32_t>& rgb);

}  // namespace zot
