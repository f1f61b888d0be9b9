// Zotlings: the program entry.
#include "gfx/options.h"
#include "gfx/session.h"
#include "shell/main_loop.h"
#include "shell/state_dump.h"

int main(int argc, char** argv) {
  zot::Options options;
  if (const auto exitCode = zot::ParseOptions(argc, argv, options)) {
    return *exitCode;
  }
  return zot::RunSession(options, zot::RunProgram, zot::DumpProgramState);
}
