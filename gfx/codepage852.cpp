#include "gfx/codepage852.h"

#include <array>

#include "gfx/fonts.h"

namespace zot {

namespace {
// Decodes one UTF-8 character at pos; a broken sequence yields U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int length = lead < 0x80         ? 1
               : (lead >> 5) == 6  ? 2
               : (lead >> 4) == 14 ? 3
               : (lead >> 3) == 30 ? 4
                                   : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += length;
  return cp;
}

std::optional<std::uint8_t> ByteOf(char32_t cp) {
  if (cp < 0x80) {
    return static_cast<std::uint8_t>(cp);
  }
  // The upper half goes first, so a glyph found in both ranges gets its high byte.
  for (int b = 128; b < 256; ++b) {
    if (kCp852Glyphs[b] == cp) {
      return static_cast<std::uint8_t>(b);
    }
  }
  for (int b = 1; b < 32; ++b) {  // the PC glyphs of the control codes
    if (kCp852Glyphs[b] == cp) {
      return static_cast<std::uint8_t>(b);
    }
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

std::string Cp852(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    out.push_back(static_cast<char>(ByteOf(NextCodePoint(utf8, pos)).value_or('?')));
  }
  return out;
}

std::string Cp852ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // Without the cast a byte from 128 up would be a negative index where char is signed.
    AppendUtf8(out, kCp852Glyphs[static_cast<unsigned char>(c)]);
  }
  return out;
}

std::optional<std::uint8_t> SingleCp852Byte(std::string_view utf8) {
  if (utf8.empty()) {
    return std::nullopt;
  }
  std::size_t pos = 0;
  const char32_t cp = NextCodePoint(utf8, pos);
  // Bytes left over mean a second character; ASCII is turned down too.
  if (pos != utf8.size() || cp < 0x80) {
    return std::nullopt;
  }
  return ByteOf(cp);
}

}  // namespace zot
