#include "port/states/state_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "port/outputs/output_files.h"
#include "port/outputs/png_file.h"

namespace zot {

namespace {
// A state file is a picture of one screen and some 100 KB of text: far below this.
constexpr std::uintmax_t kMaxStateFileBytes = 16u << 20;
}  // namespace

bool EncodeStateFile(SavedState& state, std::string& bytes) {
  const PngText chunk{kStateChunkKeyword, StateChunkText(state)};
  const std::vector<png_color> palette = ScreenPalette(state.screen);
  bytes.clear();
  return EncodePng(state.screen.width, state.screen.height, state.screen.pixels, &palette, bytes,
                   &chunk);
}

std::optional<SavedState> DecodeStateFile(std::string_view bytes, std::string& error) {
  IndexedPng picture;
  if (!DecodeIndexedPng(bytes, picture, error)) return std::nullopt;
  const PngText* chunk = nullptr;
  for (const PngText& text : picture.texts) {
    if (text.keyword == kStateChunkKeyword) chunk = &text;
  }
  if (chunk == nullptr) {
    error = "a picture without a state (no \"" + std::string(kStateChunkKeyword) + "\" chunk)";
    return std::nullopt;
  }
  return ParseStateChunk(chunk->text, picture.width, picture.height, picture.pixels, error);
}

std::optional<SavedState> ReadStateFile(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string fault;
  if (!fs::exists(path, ec)) {
    fault = "no such file";
  } else if (!fs::is_regular_file(path, ec)) {
    fault = "not a file to read";
  } else if (fs::file_size(path, ec) > kMaxStateFileBytes || ec) {
    fault = "too large for a state";
  } else {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      fault = "cannot read the file";
    } else if (auto state = DecodeStateFile(bytes, fault)) {
      return state;
    }
  }
  error = path + ": " + fault;
  return std::nullopt;
}

bool WriteStateFile(const std::string& path, SavedState& state, std::string& error) {
  std::string bytes;
  if (!EncodeStateFile(state, bytes)) {
    error = "cannot encode the state " + path;
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace zot
