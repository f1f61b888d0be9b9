#pragma once
#include <nlohmann/json.hpp>

namespace zot {

// Writes the program's process-wide variables into the state dump's top-level object.
void DumpProgramState(nlohmann::ordered_json& dump);

}  // namespace zot
