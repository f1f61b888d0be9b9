#pragma once
// The program entry's game cycle and the main loop of one world.
#include <cstdint>

#include "shell/world.h"

namespace zot {

// The key this frame acts on: the last code read at the start of the frame, 0 for none.

// Start-up once, then title, world setup and world without end.
void RunProgram();
// The same from inside a world that was loaded: the world runs on, then the game cycle.
void ResumeProgram();
// Runs frames of the world until a frame in which Escape was read.
void RunWorld();
// One frame: read the keys, one pass, the view, the key's effect, food growth.
void RunFrame();

}  // namespace zot
