#pragma once
// The figures of the world for the run's statistics, read once a frame has ended. Reading
// them changes nothing.
#include "common/frame_figures.h"

namespace zot {

FrameFigures ReadWorldFigures();

}  // namespace zot
