#pragma once
// Start-up and the title screen with the choice of screen mode.
#include <cstdint>
#include <string>

#include "shell/world.h"

namespace zot {

void StartUp();
// Leaves graphics mode, shows the title and waits for "1", "2" or Escape; Escape ends
// the program, "1" and "2" open their graphics mode and return.
void ShowTitleScreen();

}  // namespace zot
