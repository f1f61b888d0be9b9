#pragma once
// The batch's tables: runs.csv, a row a run, and population.csv, every run's population
// at its sampled frames in long form. Rows go by mode, then variant, then seed; a column a
// swept rule, named by it, follows the mode and seed, and after them a column for a rule
// changed during the runs (MealSatiety_from_600), its value in each run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/batch/run_result.h"

namespace zot {

// sweeps: the runs' swept rules (BatchSettings::sweeps); change: the rule they change.
std::string RunsCsv(const std::vector<RunResult>& runs, const std::vector<std::string_view>& sweeps,
                    const std::optional<RuleChangeFrom>& change = std::nullopt);
std::string PopulationCsv(const std::vector<RunResult>& runs,
                          const std::vector<std::string_view>& sweeps,
                          const std::optional<RuleChangeFrom>& change = std::nullopt);

}  // namespace zot
