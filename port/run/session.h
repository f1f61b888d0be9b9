#pragma once
// One run of the program on the platform: the display chosen, the program run to its
// end, however it ends, and then the output files written.
#include "port/outputs/dump.h"
#include "port/run/options.h"
#include "port/run/run_devices.h"
#include "port/states/state_file.h"

namespace zot {

// What the session runs, handed over by the program entry.
struct Program {
  void (*run)() = nullptr;
  StateDumper dumpState = nullptr;     // for --dump
  FigureReader readFigures = nullptr;  // for --stats and --plot
  StateKeeper keepState = nullptr;     // for --save-state and F5
  StateLoader loadState = nullptr;     // for --load-state, with the platform's part in place
  void (*resume)() = nullptr;          // the program from inside a loaded world on
};

int RunSession(const Options& options, const Program& program);

}  // namespace zot
