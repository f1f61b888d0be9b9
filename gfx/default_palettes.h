#pragma once
#include <cstdint>

namespace zot {

// The standard VGA palettes on the 0-63 scale: the 256-colour default and the 16 EGA colours.
void FillDefaultPalette256(std::uint8_t palette[256][3]);
void FillDefaultPalette16(std::uint8_t palette[256][3]);

}  // namespace zot
