#pragma once
// A finished run's figures, its row of runs.csv, from the two files it wrote: its --stats
// and its --lineage. The batch reads them from its runs' work files; a caller that plays the
// worlds in its own process hands over the same texts.
#include <optional>
#include <string>
#include <string_view>

#include "port/batch/run_result.h"

namespace zot {

// nullopt with a message when statsCsv is not a --stats file; a lineageCsv that is not a
// --lineage file (a program that writes none) leaves the lineage's columns empty.
std::optional<RunResult> SummarizeRunOutputs(std::string_view statsCsv, std::string_view lineageCsv,
                                             const RunKey& key, const BatchSettings& settings,
                                             double seconds, std::string& error);

}  // namespace zot
