/*
 * Takes the visible screen, encodes it in memory as a PNG and writes the file only once the
 * encoding has succeeded, so a failed encoding leaves the path untouched.
 */
#include "port/outputs/screenshot.h"

#include <vector>

#include "port/outputs/output_files.h"
#include "port/outputs/png_file.h"
#include "port/outputs/screen_picture.h"

namespace zot {

bool WriteScreenshot(const std::string& path, std::string& error) {
  const ScreenPicture picture = TakeScreenPicture();
  std::string png;
  bool encoded = false;
  if (picture.graphics) {
    std::vector<png_color> palette;
    // Only the mode's own colours go into the palette, not all 256 entries of the picture's table.
    for (int c = 0; c < picture.colourCount; ++c) {
      palette.push_back({picture.colours[c][0], picture.colours[c][1], picture.colours[c][2]});
    }
    encoded = EncodePng(picture.width, picture.height, picture.indices, &palette, png);
  } else {
    std::vector<std::uint8_t> rows;
    rows.reserve(picture.indices.size() * 3);
    for (const std::uint8_t index : picture.indices) {
      // Each index becomes three bytes, so a text screen of 640 x 350 takes 672000.
      rows.insert(rows.end(), picture.colours[index].begin(), picture.colours[index].end());
    }
    encoded = EncodePng(picture.width, picture.height, rows, nullptr, png);
  }
  if (!encoded) {
    error = "cannot encode the screenshot " + path;
    return false;
  }
  return WriteFileAtomically(path, png, error);
}

}  // namespace zot
