#pragma once
// A saved state without its picture: the platform's part and the program's, and the text
// of the state chunk that carries them, a header line and JSON:
//
//   zotlings state 1 crc32 1a2b3c4d
//   {"frames": 812, "RandSeed": ..., "graphics": {...}, "console": {...},
//    "keyboard": {...}, "program": {...}}
//
// The header names the version and the CRC-32 of the JSON text after it. A state of a world
// played by other rules than the original's is of version 2 and holds them, the changed ones
// only, in "rules": {"FoodColumns": 640}, after the generator; a state of version 1 is one of
// the original rules. The rules are a variable of the program's, which it keeps and loads with
// the others in its part: the state file alone holds them at its top level. The fields are
// documented in docs/states.md. Nothing here needs an image library, so that the web page has
// it too; the picture is the screen's pixels.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/console.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "port/states/state_file_limits.h"

namespace zot {

constexpr int kStateVersion = 2;  // the newest; states of the original rules stay version 1

struct SavedState {
  long long frames = 0;
  std::uint32_t randSeed = 0;
  GraphicsScreen screen;
  GraphicsSettings settings;
  TextScreen console;
  KeyboardContents keyboard;
  // The program's own variables, its to check; the world's rules among them, under
  // kRulesField, when they are not the original's.
  nlohmann::ordered_json program;
  // For a state taken from the run: writes the program's variables into program when the
  // state is encoded, so that taking a state costs only copies.
  std::function<void(nlohmann::ordered_json&)> writeProgram;
  std::uint32_t checksum = 0;  // of the chunk's JSON text, as its header names it
};

// The program's side of a state: it keeps its variables as they are, to be written later,
// or checks and loads them.
using StateKeeper = std::function<void(nlohmann::ordered_json& state)> (*)();
using StateLoader = bool (*)(const nlohmann::ordered_json& state, std::string& error);

// The platform's state now, with the program's variables; a graphics mode must be open.
SavedState CaptureState(long long frames, StateKeeper keepProgram);
// The state chunk's text for the state; the state's checksum is set.
std::string StateChunkText(SavedState& state);
// Whether a state chunk's text is within kMaxStateTextBytes; false with why in error.
bool StateTextFits(std::string_view text, std::string& error);
// The state of a chunk's text over the picture's pixels (width x height colour numbers);
// nullopt with the fault in error. The program's part is not checked here.
std::optional<SavedState> ParseStateChunk(std::string_view text, int width, int height,
                                          const std::vector<std::uint8_t>& pixels,
                                          std::string& error);

// Puts the platform's part back: screen, drawing settings, console, keyboard and generator.
void RestorePlatformState(const SavedState& state);
// Puts the state's world in place: the platform's part, then the program's, which loader
// checks first with the platform's part in place. On a fault everything is as it was and
// error says why. The frames to go on from are the state's, for the caller to count.
bool PutStateInPlace(const SavedState& state, StateLoader loader, std::string& error);

}  // namespace zot
