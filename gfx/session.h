#pragma once
// One run of the program on the platform: the display chosen, the program run to its
// end, however it ends, and then the output files written.
#include "gfx/json_writer.h"
#include "gfx/options.h"

namespace zot {

using ProgramEntry = void (*)();
// Adds the program's own variables to the state dump's top-level object.
using StateDumper = void (*)(JsonWriter&);

int RunSession(const Options& options, ProgramEntry entry, StateDumper dumpState);

}  // namespace zot
