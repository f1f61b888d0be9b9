#include "gfx/default_palettes.h"

#include <cstring>

namespace zot {

namespace {
const std::uint8_t kEgaColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
const std::uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// Five levels per ramp, low to high: three intensities, each in three saturations.
const std::uint8_t kRamps[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};
// The 24 hues of a ramp as indexes into its five levels: blue, magenta, red, yellow,
// green, cyan and back towards blue.
const std::uint8_t kHues[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};
}  // namespace

void FillDefaultPalette16(std::uint8_t palette[256][3]) {
  std::memset(palette, 0, 256 * 3);
  std::memcpy(palette, kEgaColours, sizeof kEgaColours);
}

void FillDefaultPalette256(std::uint8_t palette[256][3]) {
  FillDefaultPalette16(palette);
  for (int i = 0; i < 16; ++i) {
    palette[16 + i][0] = palette[16 + i][1] = palette[16 + i][2] = kGreys[i];
  }
  int entry = 32;
  for (const auto& ramp : kRamps) {
    for (const auto& hue : kHues) {
      for (int c = 0; c < 3; ++c) {
        palette[entry][c] = ramp[hue[c]];
      }
      ++entry;
    }
  }
  // Entries 248 to 255 stay black.
}

}  // namespace zot
