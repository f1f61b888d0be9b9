#pragma once
// The runs that a batch's command line asks for, and the rules each is run with.
#include <optional>
#include <string>
#include <vector>

#include "port/batch/batch_options.h"
#include "port/batch/run_result.h"

namespace zot {

BatchSettings SettingsOf(const BatchOptions& options);

// Every value of each swept rule crossed with every other's, the first rule's changing
// slowest; one empty variant when nothing is swept.
std::vector<RuleVariant> SweepVariants(const std::vector<RuleSweep>& sweeps);

// Every mode, seed and variant, each with every value of a rule changed during the runs: by
// mode, then seed, then variant.
std::vector<RunKey> BatchRuns(const BatchOptions& options);

// The rules of a run's world that are not the original's: each fixed rule that is not and
// each swept one, in the table's order.
std::vector<RuleSetting> RunRules(const WorldRules& fixed, const RuleVariant& variant);

// The run's rules as the program takes them: "--rule", "NAME=V" for each fixed rule that
// is not the original's and for each swept one, in the table's order; and the rule changed
// during the run, "--rule-from", "FRAME:NAME=V", which the program makes at that frame of
// its own count whatever the keys do.
std::vector<std::string> RuleArguments(const WorldRules& fixed, const RuleVariant& variant,
                                       const std::optional<RuleChangeAt>& change = std::nullopt);

// The rule changed during the run: the batch's --rule-from frame with the run's value; none
// in a batch without --rule-from.
std::optional<RuleChangeAt> RuleChangeOfRun(const BatchOptions& options, const RunKey& run);

}  // namespace zot
