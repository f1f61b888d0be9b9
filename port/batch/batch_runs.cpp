/*
 * Works out from a batch's options which runs to make and what each is started with. SweepVariants
 * crosses the swept values, and BatchRuns combines them with the modes, the seeds and the values
 * of a rule changed midway. KeysWithRuleChange and RuleArguments then build the key script and
 * rule arguments of a single run.
 */
#include "port/batch/batch_runs.h"

#include <algorithm>
#include <sstream>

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

std::string KeysWithRuleChange(const std::string& keys, long long frame,
                               const RuleSetting& setting) {
  const std::string change = "rule:" + SettingText(setting);
  std::istringstream tokens(keys);
  std::string merged;
  const auto add = [&merged](const std::string& token) {
    merged += (merged.empty() ? "" : " ") + token;
  };
  long long waited = 0;  // the frames that the waits so far let run
  bool placed = false;
  for (std::string token; tokens >> token;) {
    if (!placed && token.starts_with("wait:")) {
      const long long wait = std::stoll(token.substr(5));
      // For frame 600 and waits of 500 and 300, the second reaches 800 and is split into wait:100,
      // the change and wait:200. A wait ending exactly on the frame stays whole, and the change
      // goes into a later wait or to the end, after a wait:0.
      if (waited + wait > frame) {
        add("wait:" + std::to_string(frame - waited));
        add(change);
        add("wait:" + std::to_string(waited + wait - frame));
        placed = true;
        continue;
      }
      waited += wait;
    }
    add(token);
  }
  if (!placed) {
    add("wait:" + std::to_string(frame - waited));
    add(change);
  }
  return merged;
}

std::vector<std::string> RuleArguments(const WorldRules& fixed, const RuleVariant& variant) {
  RuleVariant settings = ChangedRules(fixed);
  settings.insert(settings.end(), variant.begin(), variant.end());
  std::sort(settings.begin(), settings.end(), RuleBefore);
  std::vector<std::string> arguments;
  for (const RuleSetting& setting : settings) {
    arguments.push_back("--rule");
    arguments.push_back(SettingText(setting));
  }
  return arguments;
}

}  // namespace zot
