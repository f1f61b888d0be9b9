#pragma once
// Code page 852, the character set of every text on screen.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zot {

// UTF-8 text as code page 852 bytes; characters the code page lacks become "?".
std::string Cp852(std::string_view utf8);
// Code page 852 bytes as UTF-8, bytes 1 to 31 and 127 as their PC glyphs.
std::string Cp852ToUtf8(std::string_view bytes);
// The byte of a text that is exactly one character of the code page.
std::optional<std::uint8_t> SingleCp852Byte(std::string_view utf8);

}  // namespace zot
