// The state loader on any bytes: decoding the file, putting the platform's part in place
// and the program checking and loading its part. A state that loads must save again to
// the very same state.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_world.h"
#include "fuzz/saves_to_itself.h"
#include "shell/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zot::TryInputsInAWorldOf<zot::World>();
  using namespace zot;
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
  CheckSavesToItself(*state);
  return 0;
}
