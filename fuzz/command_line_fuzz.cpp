// The command line and the key script on any text. The input is split at NUL bytes into
// the program's arguments; the whole input is also read as a key script.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_world.h"
#include "fuzz/fuzz_world.h"
#include "port/run/options.h"
#include "port/text/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zot::TryInputsInAWorldOf<zot::CommonWorld>();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string error;
  const auto script = zot::ParseKeyScript(text, error);
  if (script.has_value() == !error.empty()) {
    std::abort();  // either a script or a message, never both or neither
  }

  std::vector<std::string> arguments{"zotlings"};
  std::size_t start = 0;
  while (start <= text.size() && arguments.size() < 64) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    arguments.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  zot::Options options;
  const auto exitCode = zot::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
  if (exitCode && *exitCode != zot::kExitOk && *exitCode != zot::kExitUsage) {
    std::abort();  // bad use is code 2, help is code 0
  }
  if (!exitCode && options.frames < -1) {
    std::abort();
  }
  return 0;
}
