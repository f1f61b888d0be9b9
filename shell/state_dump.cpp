/*
 * Fills the dump from a snapshot taken at the moment of the call.
 */
#include "shell/state_dump.h"

#include "shell/program_variables.h"

namespace zot {

void DumpProgramState(nlohmann::ordered_json& dump) {
  WriteProgramVariables(dump, TakeProgramSnapshot(), VariableSet::kDump);
}

}  // namespace zot
