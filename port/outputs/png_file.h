#pragma once
// PNG files of the screen, through libpng: indexed pictures of a graphics mode with its
// palette, RGB pictures of the text screen, and text chunks beside the picture.
#include <png.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/graph.h"

namespace zot {

struct PngText {
  std::string keyword;
  std::string text;  // written compressed (zTXt)
};

// Encodes rows of bytes as a PNG; palette null means 8-bit RGB rows.
bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rows,
               const std::vector<png_color>* palette, std::string& out,
               const PngText* text = nullptr);
// The mode's palette on the 0 to 255 scale.
std::vector<png_color> ScreenPalette(const GraphicsScreen& screen);

// The largest width and height read back, far beyond any graphics mode.
constexpr unsigned kMaxIndexedPngSide = 4096;
// The most a chunk of a picture read back may take, decompressed text included.
constexpr std::size_t kMaxPngChunkBytes = 16u << 20;
// The most text a compressed text chunk of the keyword may hold to be read back: libpng
// takes the keyword, the two bytes after it and a terminating zero from the same limit.
constexpr std::size_t MaxPngTextBytes(std::string_view keyword) {
  return kMaxPngChunkBytes - keyword.size() - 3;
}

// A text chunk of the picture that libpng left out, as it does (with a warning) for a
// compressed text that is damaged or larger than it takes.
struct UnreadPngText {
  std::string keyword;
  bool tooLarge = false;  // more than MaxPngTextBytes, otherwise damaged
};

struct IndexedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // palette indexes, row by row
  std::vector<PngText> texts;
  std::vector<UnreadPngText> unreadTexts;
};
// Reads an indexed picture of 8 bits a pixel with its text chunks; false with the fault.
bool DecodeIndexedPng(std::string_view bytes, IndexedPng& out, std::string& error);

}  // namespace zot
