/*
 * Writes pictures as PNG into a string and reads indexed ones back from memory, both through
 * libpng. Decoding goes in stages: the signature, then a walk over the chunks that checks their
 * lengths, then libpng itself with limits on side and chunk size, and at last a second walk that
 * tells which text chunks libpng did not deliver. libpng reports a fault by jumping back to the
 * setjmp of the running function, which frees its structures and returns false.
 */
#include "port/outputs/png_file.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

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

// Calls chunk(kind, data) for every chunk up to the end chunk; false when a chunk's length
// claims more than the bytes hold or there is no end chunk: a damaged file, which libpng
// would otherwise take memory for before it finds out.
template <typename ChunkVisitor>
bool VisitChunks(std::string_view bytes, ChunkVisitor chunk) {
  // Past the 8 bytes of the signature, which the caller has to have checked: with fewer bytes the
  // subtraction below would wrap around.
  std::size_t at = 8;
  while (bytes.size() - at >= 12) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    // The length is big-endian: 0, 0, 1, 44 is 300. A chunk takes 12 bytes besides its data, 4 of
    // length, 4 of kind and 4 of checksum, so this one moves at by 312.
    const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (length > bytes.size() - at - 12) return false;
    const std::string_view kind = bytes.substr(at + 4, 4);
    if (kind == "IEND") return true;
    chunk(kind, bytes.substr(at + 8, length));
    at += 12 + length;
  }
  return false;
}

// Whether the zlib stream inflates to more than limit bytes, which are counted, not kept.
bool InflatesToMoreThan(std::string_view compressed, std::size_t limit) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::vector<Bytef> out(64 * 1024);
  std::size_t total = 0;
  int result = Z_OK;
  // Ends with the stream, on a fault such as missing input, or as soon as the limit is passed, so
  // at most one buffer is inflated beyond it.
  while (result == Z_OK && total <= limit) {
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    result = inflate(&stream, Z_NO_FLUSH);
    total += out.size() - stream.avail_out;
  }
  inflateEnd(&stream);
  return total > limit;
}

// The text chunks of the bytes that libpng did not give in texts, which holds the others in
// the order of the file.
std::vector<UnreadPngText> UnreadTexts(std::string_view bytes, const std::vector<PngText>& texts) {
  std::vector<UnreadPngText> unread;
  std::size_t next = 0;
  VisitChunks(bytes, [&](std::string_view kind, std::string_view data) {
    if (kind != "tEXt" && kind != "zTXt" && kind != "iTXt") return;
    const std::string keyword(data.substr(0, data.find('\0')));
    // Both lists are in file order, so one position is enough: with A, B, C in the file and A, C
    // in texts, B is unread and C matches next.
    if (next < texts.size() && texts[next].keyword == keyword) {
      ++next;
      return;
    }
    // A zTXt chunk: the keyword, its terminating zero, the compression method, the text.
    const bool tooLarge =
        kind == "zTXt" && data.size() > keyword.size() + 2 &&
        InflatesToMoreThan(data.substr(keyword.size() + 2), MaxPngTextBytes(keyword));
    // Only a zTXt chunk is tried for size; the other kinds are reported with tooLarge false.
    unread.push_back({keyword, tooLarge});
  });
  return unread;
}
}  // namespace

// out is filled as the reading goes, so its contents count only when true is returned.
bool DecodeIndexedPng(std::string_view bytes, IndexedPng& out, std::string& error) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  if (!VisitChunks(bytes, [](std::string_view, std::string_view) {})) {
    error = "a damaged or truncated PNG file";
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
  // cursor and rows are made before this point, so a jump back here does not skip their
  // destructors.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    error = "a damaged or truncated PNG file";
    return false;
  }
  png_set_read_fn(png, &cursor, ReadFromString);
  // Decompressed text is bounded too.
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
  png_set_user_limits(png, kMaxIndexedPngSide, kMaxIndexedPngSide);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The row pointers below count on one byte a pixel and on rows stored in a single pass.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8 ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || width > kMaxIndexedPngSide ||
      height > kMaxIndexedPngSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "not an indexed picture of 8 bits a pixel";
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  // Sized once, before the row pointers into it are taken; a later change of size would leave
  // libpng writing through stale pointers.
  out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows.push_back(&out.pixels[static_cast<std::size_t>(y) * width]);
  }
  png_read_image(png, rows.data());
  png_read_end(png, info);
  out.texts.clear();
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < count; ++i) {
    // Copied by length, so a zero inside the text is kept, and before png_destroy_read_struct
    // frees libpng's own.
    out.texts.push_back({texts[i].key, std::string(texts[i].text, texts[i].text_length)});
  }
  png_destroy_read_struct(&png, &info, nullptr);
  out.unreadTexts = UnreadTexts(bytes, out.texts);
  return true;
}

}  // namespace zot
