// The state loader on any bytes: decoding the file, putting the platform's part in place
// and the program checking and loading its part. A state that loads must save again to
// the very same state.
#include <cstdint>
#include <string_view>

#include "port/states/state_file.h"
#include "shell/program_state.h"

namespace {

using namespace zot;

bool SameScreen(const GraphicsScreen& a, const GraphicsScreen& b) {
  return a.open == b.open && a.driver == b.driver && a.mode == b.mode && a.width == b.width &&
         a.height == b.height && a.colours == b.colours && a.pixels == b.pixels &&
         std::equal(&a.palette[0][0], &a.palette[0][0] + 256 * 3, &b.palette[0][0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto state =
      DecodeStateFile(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!state) {
    return 0;
  }
  RestorePlatformState(*state);
  if (!LoadProgramState(state->program, error)) {
    return 0;
  }
  SavedState again = CaptureState(state->frames, KeepProgramState);
  std::string bytes;
  if (!EncodeStateFile(again, bytes)) {
    __builtin_trap();
  }
  const auto reread = DecodeStateFile(bytes, error);
  if (!reread || reread->frames != state->frames || reread->randSeed != state->randSeed ||
      !SameScreen(reread->screen, state->screen) || reread->program != again.program ||
      !(reread->keyboard == state->keyboard)) {
    __builtin_trap();  // a loaded state that does not save to itself
  }
  return 0;
}
