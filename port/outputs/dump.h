#pragma once
// --dump: the state of the run as JSON: the frames begun, the generator, the graphics mode,
// and then the program's own variables (the world's rules last, when they are not the
// original's).
#include <nlohmann/json.hpp>
#include <string>

namespace zot {

// Adds the program's own variables to the dump's top-level object.
using StateDumper = void (*)(nlohmann::ordered_json& dump);

std::string StateDumpText(long long framesBegun, StateDumper dumpProgram);

}  // namespace zot
