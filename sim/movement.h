#pragma once
// Stepping the current Zotling by one pixel, and drawing it.
#include <cstdint>

namespace zot {

// Each moves slot CurrentZotling one pixel and repaints the pixel it left: with 0 when
// its Satiety is below 20, otherwise with its GroundColour. The new pixel is not drawn.
void MoveRight();
void MoveLeft();
void MoveUp();
void MoveDown();

// Remembers in GroundColour of slot CurrentZotling what the screen shows at (x, y), then
// draws the colour there.
void PlotZotling(std::int16_t x, std::int16_t y, std::int16_t colour);

}  // namespace zot
