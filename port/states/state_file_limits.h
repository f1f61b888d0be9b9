#pragma once
// What a state file can be and the reasons a file is refused as a state, beside the
// picture's (port/outputs/png_reading.h): the program's reader and the web page's give the
// same, the page's from a table written at build time (tools/make_state_limits.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

namespace zot {

constexpr const char* kStateChunkKeyword = "Zotlings state";
// A state file is a picture of one screen and some 100 KB of text: far below this. A larger
// file is refused before it is read.
constexpr std::uintmax_t kMaxStateFileBytes = 16u << 20;
// The most text a state chunk may hold: a larger state is refused when it is saved, so
// that every state saved can be loaded, and a chunk that inflates to more is refused as
// soon as its text passes it.
constexpr std::size_t kMaxStateTextBytes = (std::size_t{16} << 20) - 17;

constexpr const char* kStateFileTooLarge = "too large for a state";
constexpr const char* kDamagedStateChunk = "a damaged state: its chunk cannot be decompressed";
inline std::string StateTextTooLarge() {
  return "the state is larger than a state can be: more than " +
         std::to_string(kMaxStateTextBytes) + " bytes of text";
}
inline std::string NoStateChunk() {
  return std::string("a picture without a state (no \"") + kStateChunkKeyword + "\" chunk)";
}

}  // namespace zot
