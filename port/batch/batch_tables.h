#pragma once
// The batch's tables: runs.csv, a row a run, and population.csv, every run's population
// at its sampled frames in long form. Rows go by mode, then seed.
#include <string>
#include <vector>

#include "port/batch/run_result.h"

namespace zot {

std::string RunsCsv(const std::vector<RunResult>& runs);
std::string PopulationCsv(const std::vector<RunResult>& runs);

}  // namespace zot
