#pragma once
// Which run of a batch: its mode, its seed and the values of the rules the batch sweeps
// (none in a batch that sweeps nothing), and the names it goes by in files and messages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/rules.h"

namespace zot {

// The swept rules' values of one run, in the order of the table of rules.
using RuleVariant = std::vector<RuleSetting>;

struct RunKey {
  int mode = 1;
  std::uint32_t seed = 0;
  RuleVariant variant;
  // The value that the batch's rule changed during the runs (--rule-from) takes in this one.
  std::optional<RuleSetting> changedTo = std::nullopt;
  bool operator==(const RunKey&) const = default;
};

// The order of the table of rules.
bool RuleBefore(const RuleSetting& a, const RuleSetting& b);
// By the values of the swept rules, the first rule first.
bool VariantBefore(const RuleVariant& a, const RuleVariant& b);
// The order of the batch's tables: by mode, then variant, then seed.
bool RunBefore(const RunKey& a, const RunKey& b);

// The run's file in a results folder's runs/ folder: "mode1-seed42.json", or with the
// values of the swept rules, "mode1-seed42-FoodColumns=640.json", and with the value a rule
// changes to during the run, "mode1-seed42-then-MealSatiety=60.json". ending includes its dot.
std::string RunFileName(const RunKey& key, const std::string& ending = ".json");

// "mode 1 seed 42", and " FoodColumns=640" after it in a sweep, " then MealSatiety=60" with
// a rule changed during the run: for messages.
std::string RunName(const RunKey& key);

}  // namespace zot
