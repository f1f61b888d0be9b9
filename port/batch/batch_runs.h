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

// Every mode, seed and variant, each with every value of a rule changed during the runs: by
// mode, then seed, then variant.
std::vector<RunKey> BatchRuns(const BatchOptions& options);

// A run's key script, the mode's key and the batch's keys, with the change of a rule after so
// many frames put where the script's waits have let that many run: "1 wait:600 rule:NAME=V".

// The run's rules as the program takes them: "--rule", "NAME=V" for each fixed rule that
// is not the original's and for each swept one, in the table's order.
std::string KeysWithRuleChange(const std::string& keys, long long frame,
                               const RuleSetting& setting);

std::vector<std::string> RuleArguments(const WorldRules& fixed, const RuleVariant& variant);

}  // namespace zot
