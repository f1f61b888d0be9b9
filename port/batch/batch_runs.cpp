#include "port/batch/batch_runs.h"

#include <algorithm>

namespace zot {

// Takes the names of the swept and changed rules but not their values, so batches that differ only
// in those values, in modes or in seeds get the same settings. When change is set, changeFrame
// must be too.
BatchSettings SettingsOf(const BatchOptions& options) {
  BatchSettings settings{options.frames, options.keys, options.every, options.rules, {}};
  for (const RuleSweep& sweep : options.sweeps) settings.sweeps.push_back(sweep.name);
  if (options.change) settings.change = RuleChangeFrom{*options.changeFrame, options.change->name};
  return settings;
}

std::vector<RuleVariant> SweepVariants(const std::vector<RuleSweep>& sweeps) {
  std::vector<RuleVariant> variants{{}};
  for (const RuleSweep& sweep : sweeps) {
    // With A=1,2 and B=3,4 the passes give {1},{2}, then {1,3},{1,4},{2,3},{2,4}. A rule without
    // values would leave no variants, and so no runs.
    std::vector<RuleVariant> crossed;
    for (const RuleVariant& variant : variants) {
      for (std::int16_t value : sweep.values) {
        crossed.push_back(variant);
        crossed.back().push_back({sweep.name, value});
      }
    }
    variants = std::move(crossed);
  }
  return variants;
}

std::vector<RunKey> BatchRuns(const BatchOptions& options) {
  const std::vector<RuleVariant> variants = SweepVariants(options.sweeps);
  std::vector<RunKey> runs;
  runs.reserve(options.modes.size() * options.seeds.size() * variants.size());
  for (int mode : options.modes) {
    for (std::uint32_t seed : options.seeds) {
      for (const RuleVariant& variant : variants) {
        if (!options.change) {
          runs.push_back({mode, seed, variant});
          continue;
        }
        for (std::int16_t value : options.change->values) {
          runs.push_back({mode, seed, variant, RuleSetting{options.change->name, value}});
        }
      }
    }
  }
  return runs;
}

std::vector<RuleSetting> RunRules(const WorldRules& fixed, const RuleVariant& variant) {
  RuleVariant settings = ChangedRules(fixed);
  settings.insert(settings.end(), variant.begin(), variant.end());
  std::sort(settings.begin(), settings.end(), RuleBefore);
  return settings;
}

std::vector<std::string> RuleArguments(const WorldRules& fixed, const RuleVariant& variant,
                                       const std::optional<RuleChangeAt>& change) {
  std::vector<std::string> arguments;
  for (const RuleSetting& setting : RunRules(fixed, variant)) {
    arguments.push_back("--rule");
    arguments.push_back(SettingText(setting));
  }
  if (change) {
    arguments.push_back("--rule-from");
    arguments.push_back(std::to_string(change->frame) + ":" + SettingText(change->setting));
  }
  return arguments;
}

std::optional<RuleChangeAt> RuleChangeOfRun(const BatchOptions& options, const RunKey& run) {
  if (!run.changedTo) return std::nullopt;
  return RuleChangeAt{*options.changeFrame, *run.changedTo};
}

}  // namespace zot
