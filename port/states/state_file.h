#pragma once
// Saved states as files: a PNG picture of the world, the screen itself (indexed, with the
// mode's palette), with the state in a compressed text chunk "Zotlings state".
#include <optional>
#include <string>
#include <string_view>

#include "port/states/state_text.h"

namespace zot {

// The file's bytes; false with why in error when the picture could not be encoded or the
// file would be too large to be read back.
bool EncodeStateFile(SavedState& state, std::string& bytes, std::string& error);
// The state, or nullopt with the fault in error; the program's part is not checked here.
std::optional<SavedState> DecodeStateFile(std::string_view bytes, std::string& error);
// Reads and decodes the file; error names the file and the fault.
std::optional<SavedState> ReadStateFile(const std::string& path, std::string& error);
bool WriteStateFile(const std::string& path, SavedState& state, std::string& error);

}  // namespace zot
