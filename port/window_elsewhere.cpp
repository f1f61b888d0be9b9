// The program without the desktop's libraries: a run with a window becomes the window's
// program, found beside this one (the build folder) or in libexec/zotlings (an install).
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "port/displays/display_backend.h"
#include "port/text/exit_codes.h"
#include "port/window_program.h"

namespace zot {

namespace {
namespace fs = std::filesystem;

constexpr const char* kWindowProgram = "zotlings-window";
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

int CannotOpenAWindow(const std::string& why) {
  std::cerr << "zotlings: cannot open a window: " << why
            << " (use --headless to run without one)\n";
  return kExitGraphicsFailure;
}

fs::path WindowProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const fs::path& candidate :
       {self.parent_path() / kWindowProgram,
        self.parent_path().parent_path() / "libexec" / "zotlings" / kWindowProgram}) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}
}  // namespace

int HandTheWindowToItsProgram(char** argv) {
  const fs::path program = WindowProgram();
  if (program.empty()) return CannotOpenAWindow(std::string(kWindowProgram) + " is not installed");
  // The window's program would end at its start with the loader's own words: this says it
  // in the program's.
  if (void* sdl = dlopen(kSdlLibrary, RTLD_LAZY | RTLD_LOCAL); sdl != nullptr) {
    dlclose(sdl);
  } else {
    return CannotOpenAWindow(std::string("SDL2 cannot be opened: ") + dlerror());
  }
  execv(program.c_str(), argv);
  return CannotOpenAWindow("cannot start " + program.string() + ": " + std::strerror(errno));
}

bool ShowsTheWindowItself() { return false; }

// Never reached: the run with a window became the window's program at its start.
std::unique_ptr<DisplayBackend> MakeWindowDisplay(const WindowSettings&, std::string& error) {
  error = "this program shows no window";
  return nullptr;
}

}  // namespace zot
