#pragma once
// Keeping states during a run. --save-state: the state of the last frame boundary of the
// world the run is in, kept so that however the run ends, even within a frame, the file
// holds a point where it can go on from. The window's keys: F5 saves the state of the next
// frame boundary as a numbered file, F9 loads the newest numbered file.
#include <string>

#include "port/states/state_file.h"

namespace zot {

// The program's side of its states, for all of them.
void UseProgramStates(StateKeeper keepProgram, StateLoader loadProgram);
// --save-state: from now on the state of every frame boundary is kept.
void StartKeepingStates();
// Called as a frame of the main loop begins, before anything of that frame happens.
void KeepStateAtFrameBoundary(long long framesBegun);
// A graphics mode was opened: the world kept is left.
void ForgetKeptState();
// Writes the state kept, if the run is still inside its world; false with a message.
bool WriteKeptState(const std::string& path, std::string& error);

// F5: the next frame boundary writes zotlings-0001.state.png (the first free number) in
// the working directory, and the display shows its name.
void AskToSaveNumberedState();
// F9: puts the world of the newest numbered state in place and throws WorldLoaded, for the
// program to go on from it; a file that cannot be loaded leaves everything as it was and
// the display shows why.
void LoadNewestNumberedState();
struct WorldLoaded {};

}  // namespace zot
