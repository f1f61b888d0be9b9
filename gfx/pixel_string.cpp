/*
 * Looks up each byte of a text in a table built at compile time and puts one pixel for each byte
 * that has a colour. The current text justification shifts the row; it is set to left and top
 * while drawing and put back at the end.
 */
#include "gfx/pixel_string.h"

#include <array>
#include <string_view>

#include "gfx/graph.h"

namespace zot {

namespace {
constexpr int kTransparent = -1;

constexpr std::array<int, 256> MakeAlphabet() {
  std::array<int, 256> colour{};
  colour.fill(kTransparent);
  for (int i = 0; i < 16; ++i) colour['a' + i] = i;      // a..p: 0..15
  for (int i = 0; i < 9; ++i) colour['1' + i] = 29 - i;  // 1..9: 29..21
  colour['z'] = 42;
  colour['y'] = 43;
  colour['x'] = 44;
  const char low[] = "!@#$%^";
  for (int i = 0; i < 6; ++i) colour[static_cast<unsigned char>(low[i])] = 50 + i;
  const char high[] = "&*()-=";
  for (int i = 0; i < 6; ++i) colour[static_cast<unsigned char>(high[i])] = 63 + i;
  // The bytes 240 to 246 give 119 to 125.
  for (int i = 0; i < 7; ++i) colour[240 + i] = 119 + i;
  return colour;
}
constexpr std::array<int, 256> kAlphabet = MakeAlphabet();
}  // namespace

void DrawPixelString(std::int16_t x, std::int16_t y, std::string_view text) {
  const std::string_view row = text.substr(0, kPixelStringMaxLength);
  if (row.empty()) {
    return;
  }
  TextSettingsType kept;
  GetTextSettings(kept);
  SetTextJustify(LeftText, TopText);
  int shiftX = 0;
  if (kept.horiz == CenterText) {
    // A TextWidth of 80 moves the row 40 pixels left when centred, and 80 when right-justified.
    shiftX = -TextWidth(row) / 2;
  } else if (kept.horiz == RightText) {
    shiftX = -TextWidth(row);
  }
  const int shiftY = kept.vert == BottomText ? -1 : 0;
  const int length = static_cast<int>(row.size());
  for (int i = 1; i <= length; ++i) {
    // Without the unsigned cast, bytes from 240 up could give a negative index.
    const int colour = kAlphabet[static_cast<unsigned char>(row[static_cast<std::size_t>(i - 1)])];
    if (colour != kTransparent) {
      PutPixel(x + shiftX + i - 1, y + shiftY, colour);
    }
  }
  SetTextJustify(kept.horiz, kept.vert);
}

}  // namespace zot
