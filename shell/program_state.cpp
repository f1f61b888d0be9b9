/*
 * Saves the program's variables as a snapshot with a writer for later, and loads them by reading
 * them all before putting them in place.
 */
#include "shell/program_state.h"

#include <memory>

#include "shell/program_variables.h"

namespace zot {

ProgramStateWriter KeepProgramState() {
  // Copies of the writer share this one snapshot.
  auto snapshot = std::make_shared<const ProgramSnapshot>(TakeProgramSnapshot());
  return [snapshot](nlohmann::ordered_json& state) {
    WriteProgramVariables(state, *snapshot, VariableSet::kState);
  };
}

bool LoadProgramState(const nlohmann::ordered_json& state, std::string& error) {
  const std::optional<ProgramSnapshot> snapshot = ReadProgramVariables(state, error);
  if (!snapshot) return false;
  PutProgramVariables(*snapshot);
  return true;
}

}  // namespace zot
