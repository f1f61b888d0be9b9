#include "port/outputs/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "port/outputs/screen_picture.h"

namespace zot {

namespace {
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

// rows holds the lines from the top without padding, one byte a pixel with a palette and three
// without. On false, out may hold the beginning of a file.
bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rows,
               const std::vector<png_color>* palette, std::string& out, const PngText* text) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // A fault in the libpng calls below comes back to this setjmp, which then gives a value other
  // than 0.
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
  png_text chunk{};
  if (text != nullptr) {
    chunk.compression = PNG_TEXT_COMPRESSION_zTXt;
    chunk.key = const_cast<char*>(text->keyword.c_str());
    chunk.text = const_cast<char*>(text->text.data());
    chunk.text_length = text->text.size();
    png_set_text(png, info, &chunk, 1);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, &rows[static_cast<std::size_t>(y) * width * bytesPerPixel]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::vector<png_color> ScreenPalette(const GraphicsScreen& s) {
  // One entry for each of the screen's colours, so EncodePng writes a palette of that size.
  std::vector<png_color> palette(static_cast<std::size_t>(s.colours));
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] =
        png_color{Level8(s.palette[i][0]), Level8(s.palette[i][1]), Level8(s.palette[i][2])};
  }
  return palette;
}

namespace {
struct ReadCursor {
  std::string_view bytes;
  std::size_t at = 0;
};

void ReadFromString(png_structp png, png_bytep data, png_size_t length) {
  auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
  // Compared as what is left, since at + length could overflow. png_error does not return, so the
  // copy runs only with enough bytes.
  if (cursor->bytes.size() - cursor->at < length) {
    png_error(png, "truncated");
  }
  std::memcpy(data, cursor->bytes.data() + cursor->at, length);
  cursor->at += length;
}

void NoWarnings(png_structp, png_const_charp) {}

// Faults are told by the caller in its own words.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Calls chunk(kind, data, crc) for every chunk up to the end chunk; false when a chunk's
// length claims more than the bytes hold or there is no end chunk: a damaged file, which
// libpng would otherwise take memory for before it finds out.
// The byte at an offset, and the four from there as PNG's numbers are written, highest first.
std::uint32_t ByteAt(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}
std::uint32_t WordAt(std::string_view bytes, std::size_t at) {
  return ByteAt(bytes, at) << 24 | ByteAt(bytes, at + 1) << 16 | ByteAt(bytes, at + 2) << 8 |
         ByteAt(bytes, at + 3);
}

template <typename ChunkVisitor>
bool VisitChunks(std::string_view bytes, ChunkVisitor chunk) {
  std::size_t at = 8;
  while (bytes.size() - at >= 12) {
    const auto word = [&](std::size_t from) { return WordAt(bytes, from); };
    const std::uint32_t length = word(at);
    if (length > bytes.size() - at - 12) return false;
    const std::string_view kind = bytes.substr(at + 4, 4);
    if (kind == "IEND") return true;
    chunk(kind, bytes.substr(at + 8, length), word(at + 8 + length));
    at += 12 + length;
  }
  return false;
}

enum class Inflated { Whole, TooLarge, Damaged };
struct Inflation {
  Inflated how = Inflated::Damaged;
  std::size_t bytes = 0;  // that came out, up to the one past limit
};
// Inflates the pieces, one zlib stream in all, into out (or only counts, out null): TooLarge
// as soon as more than limit bytes come out; Damaged when the stream is not deflate data,
// ends before the pieces do or goes on after them.
Inflation InflateAtMost(std::span<const std::string_view> pieces, std::size_t limit,
                        std::string* out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  std::vector<Bytef> buffer(64 * 1024);
  std::size_t total = 0;
  int result = Z_OK;
  std::size_t piece = 0;
  for (; result == Z_OK && total <= limit && piece < pieces.size(); ++piece) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pieces[piece].data()));
    stream.avail_in = static_cast<uInt>(pieces[piece].size());
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      result = inflate(&stream, Z_NO_FLUSH);
      const std::size_t made = buffer.size() - stream.avail_out;
      if (out != nullptr && total + made <= limit) {
        out->append(reinterpret_cast<char*>(buffer.data()), made);
      }
      total += made;
      if (result == Z_BUF_ERROR) result = Z_OK;  // no progress: the piece is all taken
    } while (result == Z_OK && total <= limit && (stream.avail_in > 0 || stream.avail_out == 0));
  }
  const bool after = stream.avail_in > 0 ||
                     std::any_of(pieces.begin() + static_cast<std::ptrdiff_t>(piece), pieces.end(),
                                 [](std::string_view rest) { return !rest.empty(); });
  inflateEnd(&stream);
  if (total > limit) return {Inflated::TooLarge, total};
  return {result == Z_STREAM_END && !after ? Inflated::Whole : Inflated::Damaged, total};
}

// Whether the picture's data, in IDAT chunks one after another, inflates to exactly the rows
// that the header of an indexed picture of 8 bits a pixel gives (a filter byte and a byte a
// pixel each): libpng would inflate data past them to its end, a gigabyte or more, and only
// warn. Other headers are left to libpng and to the checks after it.
bool PictureDataFits(std::string_view bytes) {
  if (bytes.substr(12, 4) != "IHDR" || bytes.substr(8, 4) != std::string_view("\0\0\0\15", 4)) {
    return true;
  }
  // The header's fields, from the start of its data.
  const auto field = [&](std::size_t at) { return ByteAt(bytes, 16 + at); };
  const std::uint32_t width = WordAt(bytes, 16);
  const std::uint32_t height = WordAt(bytes, 20);
  if (width == 0 || height == 0 || width > kMaxIndexedPngSide || height > kMaxIndexedPngSide ||
      field(8) != 8 || field(9) != PNG_COLOR_TYPE_PALETTE || field(12) != PNG_INTERLACE_NONE) {
    return true;
  }
  std::vector<std::string_view> data;
  bool runEnded = false, apart = false;
  VisitChunks(bytes, [&](std::string_view kind, std::string_view body, std::uint32_t) {
    if (kind != "IDAT") {
      runEnded = runEnded || !data.empty();
    } else if (runEnded) {
      apart = true;
    } else {
      data.push_back(body);
    }
  });
  const std::size_t rows = static_cast<std::size_t>(width + 1) * height;
  const Inflation inflated = InflateAtMost(data, rows, nullptr);
  return !apart && inflated.how == Inflated::Whole && inflated.bytes == rows;
}
}  // namespace

bool DecodeIndexedPng(std::string_view bytes, IndexedPng& out, std::string& error) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    error = kNotAPng;
    return false;
  }
  if (!VisitChunks(bytes, [](std::string_view, std::string_view, std::uint32_t) {}) ||
      !PictureDataFits(bytes)) {
    error = kDamagedPng;
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, NoWarnings);
  if (png == nullptr) {
    error = "cannot read PNG files";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  ReadCursor cursor{bytes};
  std::vector<png_bytep> rows;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    error = kDamagedPng;
    return false;
  }
  png_set_read_fn(png, &cursor, ReadFromString);
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
  png_set_user_limits(png, kMaxIndexedPngSide, kMaxIndexedPngSide);
  // The text chunks are ReadCompressedPngText's, which inflates no more than it takes.
  static constexpr png_byte kTextChunks[] = "tEXt\0zTXt\0iTXt";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8 ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || width > kMaxIndexedPngSide ||
      height > kMaxIndexedPngSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = kNotIndexedPng;
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows.push_back(&out.pixels[static_cast<std::size_t>(y) * width]);
  }
  png_read_image(png, rows.data());
  png_read_end(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

PngTextFault ReadCompressedPngText(std::string_view bytes, std::string_view keyword,
                                   std::size_t maxBytes, std::string& text) {
  std::string_view data;
  std::uint32_t crc = 0;
  bool found = false;
  VisitChunks(bytes, [&](std::string_view kind, std::string_view body, std::uint32_t bodyCrc) {
    if (kind == "zTXt" && body.size() > keyword.size() && body.starts_with(keyword) &&
        body[keyword.size()] == '\0') {
      data = body, crc = bodyCrc, found = true;
    }
  });
  if (!found) return PngTextFault::Missing;
  uLong computed = crc32(0, reinterpret_cast<const Bytef*>("zTXt"), 4);
  computed =
      crc32(computed, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  // The keyword, its terminating zero, the compression method (0, deflate), the text.
  if (computed != crc || data.size() < keyword.size() + 2 || data[keyword.size() + 1] != 0) {
    return PngTextFault::Damaged;
  }
  text.clear();
  const std::string_view compressed[] = {data.substr(keyword.size() + 2)};
  switch (InflateAtMost(compressed, maxBytes, &text).how) {
    case Inflated::Whole: return PngTextFault::None;
    case Inflated::TooLarge: return PngTextFault::TooLarge;
    case Inflated::Damaged: break;
  }
  return PngTextFault::Damaged;
}

}  // namespace zot
