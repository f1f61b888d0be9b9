#pragma once
// --stats and --plot: the figures of every main-loop frame, as a CSV file with one row a
// frame, and as a picture of population and food over time (SVG).
#include <string>

#include "gfx/frame_figures.h"

namespace zot {

bool StartStatistics(const std::string& csvPath, const std::string& plotPath, std::string& error);
bool StatisticsWanted();
// The figures of the world once the frame has ended.
void RecordFrameFigures(long long frame, const FrameFigures& figures);
// Puts the files in place; false with a message on failure.
bool FinishStatistics(std::string& error);

}  // namespace zot
