#pragma once
// Opening the low-resolution 256-colour mode of the svga256 user driver, and the pause key.
#include <cstdint>

namespace zot {

// Tells autodetection that the hardware is there and mode 0 is to be opened.
std::int16_t DetectSvga();

// Opens svga256 in mode 0 from "c:\rux" or the working directory; on failure writes
// "Graphics init error: " and the library's text, and ends the program with exit code 1.
void Open256ColourMode();

// Waits for one key and forgets it.
void WaitForKey();

}  // namespace zot
