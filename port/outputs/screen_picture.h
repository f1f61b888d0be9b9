#pragma once
// What the screen shows, as one picture for every display and output: the window, the
// page, the recording and the screenshot.
#include <array>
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

// The screen as it shows now: the graphics mode's pixels with its palette, or the text
// screen drawn in its font with the 16 text colours.
struct ScreenPicture {
  bool graphics = false;
  int width = kTextPictureWidth;
  int height = kTextPictureHeight;
  std::vector<std::uint8_t> indices;                       // colour numbers, row by row
  std::array<std::array<std::uint8_t, 3>, 256> colours{};  // red, green, blue, 0 to 255
  int colourCount = 16;                                    // the colours of the mode

  // The picture as 0xRRGGBB pixels.
  void ToRgb(std::vector<std::uint32_t>& rgb) const;
};
ScreenPicture TakeScreenPicture();

}  // namespace zot
