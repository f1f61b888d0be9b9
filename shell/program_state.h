#pragma once
// The program's side of a saved state: every variable of the world's program, under
// the names the dump gives them, with the view image, the texts, the pass's counts and the
// world's rules.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace zot {

using ProgramStateWriter = std::function<void(nlohmann::ordered_json& state)>;
// The variables as they are now, written later by the writer given: cheap enough for
// every frame.
ProgramStateWriter KeepProgramState();
// Checks every field, then, and only when all are good, puts them in place; false with
// the field at fault in error otherwise. The graphics mode of the state must be open: the
// view image, taken from the heap anew, is of its format.
bool LoadProgramState(const nlohmann::ordered_json& state, std::string& error);

}  // namespace zot
