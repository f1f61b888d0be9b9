#pragma once
// report.svg: for each mode in the runs, the median population over the frames with its
// quartile band, the share of worlds still alive, and a histogram of the peak population;
// in a sweep, each variant in a colour of its own in the same panels, named in a legend.
#include <string>
#include <vector>

#include "port/batch/run_result.h"

namespace zot {

// runs: ordered by mode, then variant, then seed, all made with the same settings.
std::string BatchReportSvg(const std::vector<RunResult>& runs);

}  // namespace zot
