#include "port/batch/run_result.h"

#include "port/outputs/figures_csv.h"

namespace zot {

namespace {
template <typename Value>
nlohmann::ordered_json JsonOf(const Value& value) {
  return value;
}
template <typename Value>
nlohmann::ordered_json JsonOf(const std::optional<Value>& value) {
  return value ? nlohmann::ordered_json(*value) : nullptr;
}

template <typename Value>
void FromJson(const nlohmann::json& json, Value& value) {
  value = json.get<Value>();
}
template <typename Value>
void FromJson(const nlohmann::json& json, std::optional<Value>& value) {
  value = json.is_null() ? std::nullopt : std::optional(json.get<Value>());
}
}  // namespace

nlohmann::ordered_json BatchSettingsJson(const BatchSettings& s) {
  return {{"frames", s.frames}, {"keys", s.keys}, {"every", s.every}};
}

BatchSettings BatchSettingsFromJson(const nlohmann::json& json) {
  return {json.at("frames").get<long long>(), json.at("keys").get<std::string>(),
          json.at("every").get<long long>()};
}

std::optional<RunResult> SummarizeRun(std::string_view statsCsv, int mode, std::uint32_t seed,
                                      const BatchSettings& settings, std::string& error) {
  RunResult result;
  result.mode = mode;
  result.seed = seed;
  result.settings = settings;
  const std::string statsHeader = FiguresCsvHeader();
  std::size_t start = 0;
  bool header = true;
  while (start < statsCsv.size()) {
    std::size_t newline = statsCsv.find('\n', start);
    if (newline == std::string_view::npos) newline = statsCsv.size();
    const std::string_view line = statsCsv.substr(start, newline - start);
    start = newline + 1;
    if (header) {
      if (line != statsHeader) {
        error = "not a --stats file";
        return std::nullopt;
      }
      header = false;
      continue;
    }
    long long frame = 0;
    FrameFigures figures;
    if (!ParseFiguresCsvRow(line, frame, figures) || frame != result.framesRun + 1) {
      error = "row " + std::to_string(result.framesRun + 1) + " is not a frame's figures";
      return std::nullopt;
    }
    result.framesRun = frame;
    if (figures.population > result.peak || frame == 1) {
      result.peak = figures.population;
      result.peakFrame = frame;
    }
    if (figures.population == 0 && !result.extinctFrame) result.extinctFrame = frame;
    result.finalPopulation = figures.population;
    result.finalFood = figures.food;
    result.births += figures.births;
    result.deathsHunger += figures.deathsHunger;
    result.deathsAge += figures.deathsAge;
    result.deathsFight += figures.deathsFight;
    result.deathsField += figures.deathsField;
    if (frame == 1 || frame % settings.every == 0)
      result.population.emplace_back(frame, figures.population);
  }
  if (header) {
    error = "empty";
    return std::nullopt;
  }
  return result;
}

nlohmann::ordered_json RunResultJson(const RunResult& r) {
  nlohmann::ordered_json json{
      {"mode", r.mode}, {"seed", r.seed}, {"settings", BatchSettingsJson(r.settings)}};
  for (const RunColumn& column : kRunColumns) {
    std::visit([&](auto member) { json[std::string(column.name)] = JsonOf(r.*member); },
               column.member);
  }
  nlohmann::ordered_json& population = json["population"] = nlohmann::ordered_json::array();
  for (const auto& [frame, count] : r.population) population.push_back({frame, count});
  return json;
}

std::optional<RunResult> RunResultFromJson(const nlohmann::json& json, std::string& error) {
  try {
    RunResult r;
    r.mode = json.at("mode").get<int>();
    r.seed = json.at("seed").get<std::uint32_t>();
    r.settings = BatchSettingsFromJson(json.at("settings"));
    for (const RunColumn& column : kRunColumns) {
      std::visit([&](auto member) { FromJson(json.at(std::string(column.name)), r.*member); },
                 column.member);
    }
    for (const nlohmann::json& sample : json.at("population")) {
      r.population.emplace_back(sample.at(0).get<long long>(), sample.at(1).get<long>());
    }
    if ((r.mode != 1 && r.mode != 2) || r.settings.every < 1) {
      error = "not a run of a batch";
      return std::nullopt;
    }
    return r;
  } catch (const nlohmann::json::exception& e) {
    error = std::string("not a run of a batch (") + e.what() + ")";
    return std::nullopt;
  }
}

std::string RunFileName(int mode, std::uint32_t seed) {
  return "mode" + std::to_string(mode) + "-seed" + std::to_string(seed) + ".json";
}

}  // namespace zot
