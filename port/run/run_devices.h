#pragma once
// The devices the platform runs on during a session: the chosen display backend, with the
// frame count, the key script, the replay, the recording, the statistics and the stop
// signals between it and the program.
#include "gfx/frame_figures.h"

namespace zot {

// Reads the figures of the program's world, once a frame has ended.
using FigureReader = FrameFigures (*)();

// Makes them the platform's devices; readFigures may be null.
void UseRunDevices(FigureReader readFigures);
// Gives the platform its own devices back.
void LeaveRunDevices();

}  // namespace zot
