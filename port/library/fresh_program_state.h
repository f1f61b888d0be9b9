#pragma once
// The program's state is still the process's: a world made after another in the same
// process starts from the state that a process that has just started holds, as its own
// process's run would.

namespace zot {

// Called on the new world's thread before its session starts.
void StartFromAFreshProgramState();

}  // namespace zot
