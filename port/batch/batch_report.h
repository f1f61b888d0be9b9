#pragma once
// report.svg: for each mode in the runs, the median population over the frames with its
// quartile band (up to soon after the worlds die out), the share of worlds still alive, a
// histogram of the peak population and the mean deaths a world by cause; in a sweep, each
// variant in a colour and dashes of its own in the same panels, named in a legend.
#include <string>
#include <vector>

#include "port/batch/run_result.h"

namespace zot {

// runs: ordered by mode, then variant, then seed, all made with the same settings.
std::string BatchReportSvg(const std::vector<RunResult>& runs);

}  // namespace zot
