#pragma once
// The lines of a --stats file: a header naming the columns, then a row a frame, the frame's
// number and its figures, with an empty field where there is none. The statistics write
// them and a batch reads them back.
#include <string>
#include <string_view>

#include "common/frame_figures.h"

namespace zot {

// The lines, without their newline.
std::string FiguresCsvHeader();
std::string FiguresCsvRow(long long frame, const FrameFigures& figures);
// False when the line is not a row of every column.
bool ParseFiguresCsvRow(std::string_view line, long long& frame, FrameFigures& figures);

}  // namespace zot
