#include "port/states/state_file.h"

#include "port/outputs/output_files.h"
#include "port/outputs/png_file.h"
#include "port/text/input_file.h"

namespace zot {

bool EncodeStateFile(SavedState& state, std::string& bytes, std::string& error) {
  // StateChunkText runs the state's pending writer and sets its checksum, which is why state is
  // not const.
  const PngText chunk{kStateChunkKeyword, StateChunkText(state)};
  if (!StateTextFits(chunk.text, error)) return false;
  const std::vector<png_color> palette = ScreenPalette(state.screen);
  bytes.clear();
  if (!EncodePng(state.screen.width, state.screen.height, state.screen.pixels, &palette, bytes,
                 &chunk)) {
    error = "the picture cannot be encoded";
    return false;
  }
  if (bytes.size() > kMaxStateFileBytes) {
    error = "the state is larger than a state can be: a file of " + std::to_string(bytes.size()) +
            " bytes, at most " + std::to_string(kMaxStateFileBytes);
    return false;
  }
  return true;
}

std::optional<SavedState> DecodeStateFile(std::string_view bytes, std::string& error) {
  IndexedPng picture;
  if (!DecodeIndexedPng(bytes, picture, error)) return std::nullopt;
  std::string text;
  switch (ReadCompressedPngText(bytes, kStateChunkKeyword, kMaxStateTextBytes, text)) {
    case PngTextFault::None:
      return ParseStateChunk(text, picture.width, picture.height, picture.pixels, error);
    case PngTextFault::Missing: error = NoStateChunk(); break;
    case PngTextFault::Damaged: error = kDamagedStateChunk; break;
    case PngTextFault::TooLarge: error = StateTextTooLarge(); break;
  }
  return std::nullopt;
}

std::optional<SavedState> ReadStateFile(const std::string& path, std::string& error) {
  ReadFault fault{};
  std::string why;
  if (const auto bytes = ReadWholeFile(path, kMaxStateFileBytes, fault)) {
    if (auto state = DecodeStateFile(*bytes, why)) return state;
  } else {
    switch (fault) {
      case ReadFault::Missing: why = "no such file"; break;
      case ReadFault::NotAFile: why = "not a file to read"; break;
      case ReadFault::TooLarge: why = kStateFileTooLarge; break;
      case ReadFault::Unreadable: why = "cannot read the file"; break;
    }
  }
  error = path + ": " + why;
  return std::nullopt;
}

bool WriteStateFile(const std::string& path, SavedState& state, std::string& error) {
  std::string bytes, why;
  if (!EncodeStateFile(state, bytes, why)) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace zot
