#pragma once
// What a batch keeps of one run: the figures of its row in runs.csv and its population
// samples, read from the run's --stats file, and the settings it was made with, so that
// results made elsewhere can be merged only with their own kind.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zot {

// What every run of one experiment shares.
struct BatchSettings {
  long long frames = 0;
  std::string keys;
  long long every = 1;
  bool operator==(const BatchSettings&) const = default;
};

nlohmann::ordered_json BatchSettingsJson(const BatchSettings& settings);
// Throws nlohmann::json::exception when json holds no settings.
BatchSettings BatchSettingsFromJson(const nlohmann::json& json);

struct RunResult {
  int mode = 1;
  std::uint32_t seed = 0;
  BatchSettings settings;
  long long framesRun = 0;
  std::optional<long long> extinctFrame;  // the first frame that ended with nobody alive
  long peak = 0;
  long long peakFrame = 0;  // the first frame that reached the peak
  long finalPopulation = 0;
  long long births = 0;
  long long deathsHunger = 0;
  long long deathsAge = 0;
  long long deathsFight = 0;
  long long deathsField = 0;
  long finalFood = 0;
  double seconds = 0;
  std::vector<std::pair<long long, long>> population;  // (frame, population), sampled
};

// The run's figures by name, in the order of both runs.csv's columns and a run's file, after
// the run's mode and seed. A figure that may be missing is written as an empty field or null;
// the seconds are a time.
struct RunColumn {
  std::string_view name;
  std::variant<long RunResult::*, long long RunResult::*, std::optional<long long> RunResult::*,
               double RunResult::*>
      member;
};

inline constexpr std::array<RunColumn, 12> kRunColumns{{
    {"frames", &RunResult::framesRun},
    {"extinct_frame", &RunResult::extinctFrame},
    {"peak_population", &RunResult::peak},
    {"peak_frame", &RunResult::peakFrame},
    {"final_population", &RunResult::finalPopulation},
    {"births", &RunResult::births},
    {"deaths_hunger", &RunResult::deathsHunger},
    {"deaths_age", &RunResult::deathsAge},
    {"deaths_fight", &RunResult::deathsFight},
    {"deaths_field", &RunResult::deathsField},
    {"final_food", &RunResult::finalFood},
    {"seconds", &RunResult::seconds},
}};

// The run's figures from the text of its --stats file; nullopt with a message when the
// text is not such a file. Samples frame 1 and every multiple of settings.every.
std::optional<RunResult> SummarizeRun(std::string_view statsCsv, int mode, std::uint32_t seed,
                                      const BatchSettings& settings, std::string& error);

nlohmann::ordered_json RunResultJson(const RunResult& result);
std::optional<RunResult> RunResultFromJson(const nlohmann::json& json, std::string& error);

// The run's file in a results folder's runs/ folder: "mode1-seed42.json".
std::string RunFileName(int mode, std::uint32_t seed);

}  // namespace zot
