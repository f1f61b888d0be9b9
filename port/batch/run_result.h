#pragma once
// What a batch keeps of one run: the figures of its row in runs.csv and its population
// samples, read from the run's --stats file, and the settings it was made with, so that
// results made elsewhere can be merged only with their own kind.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/frame_figures.h"
#include "port/batch/run_key.h"

namespace zot {

// A rule that changes during every run (--rule-from): at the boundary after this many frames,
// to a value of each run's own.
struct RuleChangeFrom {
  long long frame = 0;
  std::string_view name;  // the table's
  bool operator==(const RuleChangeFrom&) const = default;
};
// "MealSatiety_from_600": its column in the tables.
std::string RuleChangeColumn(const RuleChangeFrom& change);

// What every run of one experiment shares.
struct BatchSettings {
  long long frames = 0;
  std::string keys;
  long long every = 1;
  WorldRules rules;                      // the fixed rules; the swept ones at the original's
  std::vector<std::string_view> sweeps;  // the swept rules' names, in the table's order
  std::optional<RuleChangeFrom> change = std::nullopt;
  bool operator==(const BatchSettings&) const = default;
};

// The rules and sweeps only when there are any: the settings of a batch of the original's
// rules are written as they were before batches had rules, and read so.
nlohmann::ordered_json BatchSettingsJson(const BatchSettings& settings);
// nullopt with a message when json holds no settings.
std::optional<BatchSettings> BatchSettingsFromJson(const nlohmann::ordered_json& json,
                                                   std::string& error);

struct RunResult {
  int mode = 1;
  std::uint32_t seed = 0;
  RuleVariant variant;                   // the values of settings.sweeps
  std::optional<RuleSetting> changedTo;  // the value of settings.change
  BatchSettings settings;
  long long framesRun = 0;
  std::optional<long long> extinctFrame;  // the first frame that ended with nobody alive
  long peak = 0;
  long long peakFrame = 0;  // the first frame that reached the peak
  long finalPopulation = 0;
  // The births and deaths of all its frames, each change of the population added up.
#define ZOT_RUN_TOTAL(member, ...) long long member = 0;
  ZOT_POPULATION_CHANGES(ZOT_RUN_TOTAL)
#undef ZOT_RUN_TOTAL
  long finalFood = 0;
  // From the run's --lineage file (port/batch/run_lineage.h); empty in results made before
  // batches kept it.
  std::optional<long long> generationDepth;
  std::optional<long long> linesAlive;
  std::optional<long long> lineWon;
  double seconds = 0;
  std::vector<std::pair<long long, long>> population;  // (frame, population), sampled
  RunKey Key() const { return {mode, seed, variant, changedTo}; }
};

// The run's figures by name, in the order of both runs.csv's columns and a run's file, after
// the run's mode and seed. A figure that may be missing is written as an empty field or null;
// the seconds are a time.
struct RunColumn {
  std::string_view name;
  std::variant<long RunResult::*, long long RunResult::*, std::optional<long long> RunResult::*,
               double RunResult::*>
      member;
  bool mayBeMissing = false;  // a run's file of an older batch may not hold it
};

inline constexpr RunColumn kRunColumns[] = {
    {"frames", &RunResult::framesRun},
    {"extinct_frame", &RunResult::extinctFrame},
    {"peak_population", &RunResult::peak},
    {"peak_frame", &RunResult::peakFrame},
    {"final_population", &RunResult::finalPopulation},
#define ZOT_TOTAL_COLUMN(member, column, ...) {column, &RunResult::member},
    ZOT_POPULATION_CHANGES(ZOT_TOTAL_COLUMN)  // births and deaths by cause, all the frames'
#undef ZOT_TOTAL_COLUMN
    {"final_food", &RunResult::finalFood},
    {"generation_depth", &RunResult::generationDepth, true},
    {"lines_alive", &RunResult::linesAlive, true},
    {"line_won", &RunResult::lineWon, true},
    {"seconds", &RunResult::seconds},
};

// The run's figures from the text of its --stats file; nullopt with a message when the
// text is not such a file. Samples frame 1 and every multiple of settings.every.
std::optional<RunResult> SummarizeRun(std::string_view statsCsv, const RunKey& key,
                                      const BatchSettings& settings, std::string& error);

nlohmann::ordered_json RunResultJson(const RunResult& result);
std::optional<RunResult> RunResultFromJson(const nlohmann::ordered_json& json, std::string& error);

}  // namespace zot
