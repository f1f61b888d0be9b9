// Zotlings: the program entry. It hands the program to the run around it, with what that
// run asks of it: the state for the dump and for saved states, and the world's figures.
// `zotlings batch` runs many worlds, each a process of the program of its own.
#include <iostream>
#include <new>
#include <string_view>

#include "gfx/runtime.h"
#include "port/batch/batch.h"
#include "port/desktop_session.h"
#include "port/outputs/output_files.h"
#include "port/run/options.h"
#include "shell/this_program.h"

// Memory that cannot be had outside the run itself (reading the files that the command line
// names, writing the outputs at the end) ends the program as a heap block that the program
// cannot have does, on standard error, and never through std::terminate.
int main(int argc, char** argv) {
  zot::FailWritesPastTheFileSizeLimit();
  const bool batch = argc > 1 && std::string_view(argv[1]) == "batch";
  try {
    if (batch) {
      return zot::RunBatch(argv[0], argc - 1, argv + 1);
    }
    zot::Options options;
    if (const auto exitCode = zot::ParseOptions(argc, argv, options)) {
      return *exitCode;
    }
    return zot::RunSession(options, zot::ThisProgram());
  } catch (const std::bad_alloc&) {
    std::cerr << (batch ? "zotlings batch: " : "zotlings: ") << zot::HeapErrorText() << "\n";
    return zot::kExitHeapFailure;
  }
}
