#pragma once
// Texts drawn as rows of single pixels: each character is one pixel whose colour a fixed
// alphabet gives; characters outside it leave their pixel as it was.
#include <cstdint>
#include <string_view>

namespace zot {

constexpr std::size_t kPixelStringMaxLength = 80;

void DrawPixelString(std::int16_t x, std::int16_t y, std::string_view text);

}  // namespace zot
