#pragma once
#include <nlohmann/json.hpp>

namespace zot {

// Writes the world's variables into the state dump's top-level object.
void DumpProgramState(nlohmann::ordered_json& dump);

}  // namespace zot
