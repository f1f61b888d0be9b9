#pragma once
// The runs that a batch's command line asks for, and the rules each is run with.
#include <string>
#include <vector>

#include "port/batch/batch_options.h"
#include "port/batch/run_result.h"

namespace zot {

BatchSettings SettingsOf(const BatchOptions& options);

// Every value of each swept rule crossed with every other's, the first rule's changing
// slowest; one empty variant when nothing is swept.
std::vector<RuleVariant> SweepVariants(const std::vector<RuleSweep>& sweeps);

// Every mode, seed and variant: by mode, then seed, then variant.
std::vector<RunKey> BatchRuns(const BatchOptions& options);

// The run's rules as the program takes them: "--rule", "NAME=V" for each fixed rule that
// is not the original's and for each swept one, in the table's order.
std::vector<std::string> RuleArguments(const WorldRules& fixed, const RuleVariant& variant);

}  // namespace zot
