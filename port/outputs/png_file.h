#pragma once
// PNG files of the screen, through libpng: indexed pictures of a graphics mode with its
// palette, RGB pictures of the text screen, and text chunks beside the picture.
#include <png.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/graph.h"
#include "port/outputs/png_reading.h"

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

struct IndexedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // palette indexes, row by row
};
// Reads an indexed picture of 8 bits a pixel, its text chunks left out; false with the fault,
// one of png_reading.h's.
bool DecodeIndexedPng(std::string_view bytes, IndexedPng& out, std::string& error);

enum class PngTextFault { None, Missing, Damaged, TooLarge };
// The text of the last compressed text chunk (zTXt) of the keyword in the PNG's bytes, whose
// chunks DecodeIndexedPng has checked: Missing without one; Damaged when its CRC is wrong, it
// is compressed otherwise than with deflate, or its data is not one whole zlib stream;
// TooLarge as soon as its text passes maxBytes, without inflating the rest.
PngTextFault ReadCompressedPngText(std::string_view bytes, std::string_view keyword,
                                   std::size_t maxBytes, std::string& text);

}  // namespace zot
