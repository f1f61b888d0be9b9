#pragma once
// Glyph tables generated at build time from Debian's console fonts, indexed by
// code page 852 byte. Bytes 1 to 31 and 127 hold the PC glyphs.
#include <cstdint>

namespace zot {

extern const std::uint8_t kFont8x8[256][8];    // graphics text, bit 7 is the left column
extern const std::uint8_t kFont8x14[256][14];  // the text screen's font
extern const char32_t kCp852Glyphs[256];       // the Unicode character each byte shows

}  // namespace zot
