#pragma once
// The status bar along the bottom edge (population, speed, watched number, its age and
// satiety) and the watched view, a copy of the 21 x 21 square around the watched Zotling.
#include <cstddef>
#include <string>

#include "sim/creature_world.h"

namespace zot {

// The view in the graphics library's image format; taken at the first capture and anew
// when the image size changes with the graphics mode.

// Paints the five number fields over in colour 0.
void ClearStatusFields();
// Draws the six symbols and the five numbers in their colours.
void DrawStatusFields();
// The two go in pairs, as a pass makes them, with at most single pixels plotted between:
// when the bar would show the same numbers over the same pixels, the clearing leaves it as
// it is and the drawing adds nothing, which leaves every pixel as clearing and drawing it
// would (the numbers come back over a plotted pixel as they would over the cleared field).
// The one pixel read between them is the current Zotling's, by its plot: when it stands on
// the bar, the clearing is made, so that the plot remembers the cleared field's colour.
// The numbers, the text placement and the mode stay between a clearing and its drawing.
// Copies the square around the watched Zotling into ViewImage.
void CaptureView();

// The bar is drawn again, and the view copied again, only where that could change a byte;
// with the straightforward drawing both are done in full every time, as a reference.
void UseStraightforwardDrawing(bool straightforward);

}  // namespace zot
