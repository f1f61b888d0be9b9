// Zotlings: the program entry. It hands the program to the run around it, with what that
// run asks of it: the state for the dump and for saved states, and the world's figures.
// `zotlings batch` runs many worlds, each a process of the program of its own.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <new>
#include <string_view>

#include "gfx/runtime.h"
#include "port/batch/batch.h"
#include "port/desktop_session.h"
#include "port/outputs/output_files.h"
#include "port/run/options.h"
#include "port/text/exit_codes.h"
#include "port/window_program.h"
#include "shell/this_program.h"

namespace {
bool batchCommand = false;

// Memory that cannot be had before main, where the statics of the program and of its
// libraries (the command line parser's among them) are made, ends the program as in main
// below, rather than as a bad_alloc that nothing could catch there: std::terminate. Its
// words are made without the heap.
void AnswerHeapFailureBeforeMain() {
  char text[zot::kHeapErrorTextRoom];
  zot::WriteHeapErrorText(text);
  const char* prefix = batchCommand ? "zotlings batch: " : "zotlings: ";
  for (const char* part : {prefix, static_cast<const char*>(text), "\n"}) {
    if (write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
  }
  _exit(zot::kExitHeapFailure);
}

// Run before every other static of the program is made; glibc hands it the command line.
[[gnu::constructor(101)]] void AnswerHeapFailuresFromTheStart(int argc, char** argv, char**) {
  batchCommand = argc > 1 && std::string_view(argv[1]) == "batch";
  std::set_new_handler(AnswerHeapFailureBeforeMain);
}
}  // namespace

// Memory that cannot be had outside the run itself (reading the files that the command line
// names, writing the outputs at the end) ends the program as a heap block that the program
// cannot have does, on standard error, and never through std::terminate.
int main(int argc, char** argv) {
  std::set_new_handler(nullptr);  // from here on, a bad_alloc is answered where it is caught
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
    if (!options.headless && !zot::ShowsTheWindowItself()) {
      return zot::HandTheWindowToItsProgram(argv);
    }
    return zot::RunSession(options, zot::ThisProgram());
  } catch (const std::bad_alloc&) {
    std::cerr << (batch ? "zotlings batch: " : "zotlings: ") << zot::HeapErrorText() << "\n";
    return zot::kExitHeapFailure;
  }
}
