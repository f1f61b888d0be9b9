/*
 * Turns the current screen into a PNG file or UTF-8 text, and writes files so that a reader of the
 * path never sees half of one. WriteScreenshot encodes the picture in memory and hands the bytes
 * to WriteFileAtomically, which fills a temporary file that PutInPlace then renames. Failures come
 * back as false with a message in error.
 */
#include "gfx/output_files.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/codepage852.h"
#include "gfx/console.h"
#include "gfx/graph.h"
#include "gfx/screen_picture.h"

namespace zot {

namespace {
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// Encodes rows of bytes as a PNG; palette null means 8-bit RGB rows.
bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rows,
               const std::vector<png_color>* palette, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // libpng reports an error in a later call by jumping back here, where setjmp then returns
  // nonzero. The structs are freed, and out may hold part of a picture.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &out, AppendToString, nullptr);
  const int bytesPerPixel = palette != nullptr ? 1 : 3;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               palette != nullptr ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette != nullptr) {
    png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Rows lie end to end without padding: at 3 bytes a pixel and a width of 640, row 2 starts at
    // byte 3840.
    png_write_row(png, &rows[static_cast<std::size_t>(y) * width * bytesPerPixel]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

// Beside the target, because rename cannot cross file systems; the process id keeps two running
// programs from sharing a temporary file.
std::string TemporaryPathFor(const std::string& path) {
  return path + ".tmp-" + std::to_string(getpid());
}

// Expects errno to tell of the caller's failed write, or to be 0 if no reason is known. On failure
// the temporary file is removed, and a file already at path stays as it was.
bool PutInPlace(const std::string& temporary, const std::string& path, bool written,
                std::string& error) {
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    // The message is made before the remove, which could change errno.
    error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string temporary = TemporaryPathFor(path);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // Cleared so that a stale error from earlier calls is not given as the reason.
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes the last buffered bytes, so a full disk may show only here; both results must
  // be good before the rename.
  const bool closed = std::fclose(file) == 0;
  return PutInPlace(temporary, path, written && closed, error);
}

bool WriteScreenshot(const std::string& path, std::string& error) {
  std::string png;
  bool encoded = false;
  const GraphicsScreen& s = Graphics();
  if (s.open) {
    std::vector<png_color> palette(static_cast<std::size_t>(s.colours));
    for (std::size_t i = 0; i < palette.size(); ++i) {
      palette[i] =
          png_color{Level8(s.palette[i][0]), Level8(s.palette[i][1]), Level8(s.palette[i][2])};
    }
    encoded = EncodePng(s.width, s.height, s.pixels, &palette, png);
  } else {
    std::vector<std::uint32_t> rgb;
    RenderTextScreen(Console, rgb);
    std::vector<std::uint8_t> rows;
    rows.reserve(rgb.size() * 3);
    for (std::uint32_t p : rgb) {
      // Red goes first: 0x112233 becomes the bytes 0x11, 0x22, 0x33.
      rows.push_back(static_cast<std::uint8_t>(p >> 16));
      rows.push_back(static_cast<std::uint8_t>(p >> 8));
      rows.push_back(static_cast<std::uint8_t>(p));
    }
    encoded = EncodePng(kTextPictureWidth, kTextPictureHeight, rows, nullptr, png);
  }
  if (!encoded) {
    error = "cannot encode the screenshot " + path;
    return false;
  }
  return WriteFileAtomically(path, png, error);
}

// The row must be from 0 to kTextRows - 1. Trailing blanks are dropped, so a blank row gives an
// empty string.
std::string TextRowAsUtf8(int row) {
  std::string bytes;
  for (const TextCell& cell : Console.cells[static_cast<std::size_t>(row)]) {
    bytes.push_back(static_cast<char>(cell.ch));
  }
  std::string line = Cp852ToUtf8(bytes);
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

std::string TextScreenAsUtf8() {
  std::string out;
  for (int row = 0; row < kTextRows; ++row) {
    out += TextRowAsUtf8(row);
    out += '\n';
  }
  return out;
}

}  // namespace zot
