#pragma once
#include "gfx/json_writer.h"

namespace zot {

// Writes the program's process-wide variables into the state dump.
void DumpProgramState(JsonWriter& json);

}  // namespace zot
