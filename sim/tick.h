#pragma once
// One pass of the simulation over every slot of the table.
#include <cstdint>

#include "sim/creature_world.h"

namespace zot {

// Milliseconds the pass waits once for each Zotling it updates, 0 to 9; the main loop's
// speed setting.
// The last draw, 0 to 3, of the overlap loop.

void Tick();

// Makes the pass search, probe and draw the straightforward way (for comparisons): every
// slot compared, one draw at a time, the status bar drawn in full.
void UseStraightforwardPass(bool straightforward);

}  // namespace zot
