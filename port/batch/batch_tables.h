#pragma once
// The batch's tables: runs.csv, a row a run, and population.csv, every run's population
// at its sampled frames in long form. Rows go by mode, then variant, then seed; a column a
// swept rule, named by it, follows the mode and seed.
#include <string>
#include <string_view>
#include <vector>

#include "port/batch/run_result.h"

namespace zot {

// sweeps: the runs' swept rules (BatchSettings::sweeps).
std::string RunsCsv(const std::vector<RunResult>& runs,
                    const std::vector<std::string_view>& sweeps);
std::string PopulationCsv(const std::vector<RunResult>& runs,
                          const std::vector<std::string_view>& sweeps);

}  // namespace zot
