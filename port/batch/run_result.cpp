#include "port/batch/run_result.h"

#include <algorithm>
#include <concepts>
#include <limits>
#include <stdexcept>

#include "common/json_fields.h"
#include "common/json_parse.h"
#include "common/rule_settings_json.h"
#include "port/outputs/figures_csv.h"

namespace zot {

namespace {
// A field that is no whole number of its type's range: the library's get<> would wrap a
// number beyond it, or cut a fraction.
struct NotAWholeNumber : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws instead of converting when the number does not fit: as a std::uint32_t, 4294967295
// passes, while -1 and 4294967296 are refused. The name serves only the message.
template <std::integral Value>
Value WholeNumber(const nlohmann::ordered_json& json, std::string_view name) {
  // The bounds are compared as long long, so a type that reaches beyond it, such as a 64-bit
  // unsigned one, must not compile.
  static_assert(std::numeric_limits<Value>::max() <= std::numeric_limits<long long>::max());
  constexpr long long kLow = std::numeric_limits<Value>::min();
  constexpr long long kHigh = std::numeric_limits<Value>::max();
  if (!IsWholeNumberIn(json, kLow, kHigh)) {
    throw NotAWholeNumber(std::string(name) + " is not a whole number from " +
                          std::to_string(kLow) + " to " + std::to_string(kHigh));
  }
  return json.get<Value>();
}

template <typename Value>
nlohmann::ordered_json JsonOf(const Value& value) {
  return value;
}
// Chosen over the general template for optionals, so that an empty one becomes null.
template <typename Value>
nlohmann::ordered_json JsonOf(const std::optional<Value>& value) {
  return value ? nlohmann::ordered_json(*value) : nullptr;
}

// The settings of a rule settings object, in the table's order.
std::optional<RuleVariant> RuleSettingsFromJson(const nlohmann::ordered_json& json,
                                                std::string& error) {
  auto settings = ReadRuleSettings(json, error);
  // Sorted so that the order of the keys in the file does not matter when the names are compared
  // with the sweeps.
  if (settings) std::sort(settings->begin(), settings->end(), RuleBefore);
  return settings;
}

// The rule of a name; nullptr, with the words a rules file gets for an unknown name, when
// there is none.
const WorldRule* RuleNamed(const std::string& name, std::string& error) {
  const WorldRule* rule = FindWorldRule(name);
  if (rule == nullptr) CheckRuleSetting(name, 0, error);
  return rule;
}

// Compares the places of neighbours in the rule table through their pointers. Equal places fail as
// well, so a name given twice is refused. The names must be known ones, which the caller has
// checked by then.
bool InTableOrder(const std::vector<std::string_view>& names) {
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (FindWorldRule(names[i - 1]) >= FindWorldRule(names[i])) return false;
  }
  return true;
}

void FromJson(const nlohmann::ordered_json& json, std::string_view, double& value) {
  value = json.get<double>();
}
template <std::integral Value>
void FromJson(const nlohmann::ordered_json& json, std::string_view name, Value& value) {
  value = WholeNumber<Value>(json, name);
}
// Null means a figure that is not there; another value must pass the same range check as a plain
// whole number.
template <typename Value>
void FromJson(const nlohmann::ordered_json& json, std::string_view name,
              std::optional<Value>& value) {
  value = json.is_null() ? std::nullopt : std::optional(WholeNumber<Value>(json, name));
}
}  // namespace

std::string RuleChangeColumn(const RuleChangeFrom& change) {
  return std::string(change.name) + "_from_" + std::to_string(change.frame);
}

nlohmann::ordered_json BatchSettingsJson(const BatchSettings& s) {
  nlohmann::ordered_json json{{"frames", s.frames}, {"keys", s.keys}, {"every", s.every}};
  AddChangedRules(json, "rules", s.rules);
  // An empty list is left out, and BatchSettingsFromJson reads a missing one as empty, so the
  // settings come back equal.
  if (!s.sweeps.empty()) {
    nlohmann::ordered_json& sweeps = json["sweeps"] = nlohmann::ordered_json::array();
    for (std::string_view name : s.sweeps) sweeps.push_back(std::string(name));
  }
  if (s.change) {
    json["ruleFrom"] = {{"frame", s.change->frame}, {"rule", std::string(s.change->name)}};
  }
  return json;
}

// Each fault in the words the program's other files get for it: a field's as the fields'
// reader gives them ("frames is missing", "keys is not a text"), a rule's as the rule
// settings' reader does.
std::optional<BatchSettings> BatchSettingsFromJson(const nlohmann::ordered_json& json,
                                                   std::string& error) {
  JsonFields fields(error);
  BatchSettings s;
  s.frames = fields.Number<long long>(json, "frames");
  s.keys = fields.Text(json, "keys");
  s.every = fields.Number<long long>(json, "every");
  if (!fields.ok()) return std::nullopt;
  if (json.contains("rules")) {
    const auto fixed = RuleSettingsFromJson(json.at("rules"), error);
    if (!fixed) return std::nullopt;
    for (const RuleSetting& setting : *fixed) ApplyRuleSetting(s.rules, setting);
  }
  for (const nlohmann::ordered_json& name : json.value("sweeps", nlohmann::ordered_json::array())) {
    if (!name.is_string()) {
      error = "sweeps holds " + JsonExcerpt(name) + ", which is not a rule's name";
      return std::nullopt;
    }
    const WorldRule* rule = RuleNamed(name.get<std::string>(), error);
    if (rule == nullptr) return std::nullopt;
    if (s.rules.*rule->field != rule->original) {
      error = std::string(rule->name) + " is both fixed and swept";
      return std::nullopt;
    }
    s.sweeps.push_back(rule->name);
  }
  if (!InTableOrder(s.sweeps)) {
    error = "the swept rules are not each once in the table's order";
    return std::nullopt;
  }
  if (json.contains("ruleFrom")) {
    const nlohmann::ordered_json& change = json.at("ruleFrom");
    const std::string name = fields.Text(change, "rule");
    const WorldRule* rule = fields.ok() ? RuleNamed(name, error) : nullptr;
    if (rule == nullptr) return std::nullopt;
    const long long frame = fields.Number<long long>(change, "frame");
    if (!fields.ok()) return std::nullopt;
    s.change = RuleChangeFrom{frame, rule->name};
  }
  return s;
}

// Fills in what the frames tell; the seconds and the lineage figures keep their defaults for the
// caller to set. settings.every must not be 0, as the sampling divides by it.
std::optional<RunResult> SummarizeRun(std::string_view statsCsv, const RunKey& key,
                                      const BatchSettings& settings, std::string& error) {
  RunResult result;
  result.mode = key.mode;
  result.seed = key.seed;
  result.variant = key.variant;
  result.changedTo = key.changedTo;
  result.settings = settings;
  const std::string statsHeader = FiguresCsvHeader();
  std::size_t start = 0;
  bool header = true;
  while (start < statsCsv.size()) {
    std::size_t newline = statsCsv.find('\n', start);
    // The last row counts even without a line feed at its end.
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
    // Frames must run 1, 2, 3 without a gap or repeat, so framesRun is both the last frame and the
    // number of rows read.
    if (!ParseFiguresCsvRow(line, frame, figures) || frame != result.framesRun + 1) {
      error = "row " + std::to_string(result.framesRun + 1) + " is not a frame's figures";
      return std::nullopt;
    }
    result.framesRun = frame;
    // Only a larger population moves the peak, so 5, 8, 8 keeps frame 2. Frame 1 is always taken,
    // otherwise a run with nobody alive from the start would have peak frame 0.
    if (figures.population > result.peak || frame == 1) {
      result.peak = figures.population;
      result.peakFrame = frame;
    }
    // Set once, so a later frame with population 0 does not move it.
    if (figures.population == 0 && !result.extinctFrame) result.extinctFrame = frame;
    // Overwritten by each row, so the last one's figures remain.
    result.finalPopulation = figures.population;
    result.finalFood = figures.food;
// Expanded for each change in the list that also declares the totals in RunResult, so both stay in
// step.
#define ZOT_ADD_CHANGE(member, ...) result.member += figures.member;
    ZOT_POPULATION_CHANGES(ZOT_ADD_CHANGE)
#undef ZOT_ADD_CHANGE
    if (frame == 1 || frame % settings.every == 0)
      result.population.emplace_back(frame, figures.population);
  }
  // Still true only for a text without a single character. A header with no rows below it passes,
  // as a run of 0 frames.
  if (header) {
    error = "empty";
    return std::nullopt;
  }
  return result;
}

nlohmann::ordered_json RunResultJson(const RunResult& r) {
  nlohmann::ordered_json json{{"mode", r.mode}, {"seed", r.seed}};
  if (!r.variant.empty()) json["variant"] = RuleSettingsJson(r.variant);
  if (r.changedTo) json["changedTo"] = RuleSettingsJson({*r.changedTo});
  json["settings"] = BatchSettingsJson(r.settings);
  for (const RunColumn& column : kRunColumns) {
    // The lambda is compiled once for each kind of member pointer, and the one that the column
    // holds is called.
    std::visit(
        [&](auto member) {
          // A figure that older batches did not keep is left out while it is not known, so
          // that their runs' files are written again as they were.
          const auto value = JsonOf(r.*member);
          // Only columns marked mayBeMissing are dropped when null; an empty extinct_frame is
          // written as null, since reading demands that key.
          if (!(column.mayBeMissing && value.is_null())) json[std::string(column.name)] = value;
        },
        column.member);
  }
  nlohmann::ordered_json& population = json["population"] = nlohmann::ordered_json::array();
  for (const auto& [frame, count] : r.population) population.push_back({frame, count});
  return json;
}

std::optional<RunResult> RunResultFromJson(const nlohmann::ordered_json& json, std::string& error) {
  try {
    RunResult r;
    r.mode = WholeNumber<int>(json.at("mode"), "mode");
    r.seed = WholeNumber<std::uint32_t>(json.at("seed"), "seed");
    std::string problem;
    // A missing key reads as an empty object, that is, no settings.
    const auto variant =
        RuleSettingsFromJson(json.value("variant", nlohmann::ordered_json::object()), problem);
    const auto changedTo =
        variant ? RuleSettingsFromJson(json.value("changedTo", nlohmann::ordered_json::object()),
                                       problem)
                : std::nullopt;
    // Each part is read only if the one before it succeeded, so problem holds the first failure,
    // and settings being there proves that variant and changedTo are too.
    auto settings = changedTo ? BatchSettingsFromJson(json.at("settings"), problem) : std::nullopt;
    if (!settings) {
      error = "not a run of a batch (" + problem + ")";
      return std::nullopt;
    }
    r.variant = *variant;
    if (!changedTo->empty()) r.changedTo = changedTo->front();
    r.settings = std::move(*settings);
    for (const RunColumn& column : kRunColumns) {
      // The member then stays empty. Another missing column makes at() throw below.
      if (column.mayBeMissing && !json.contains(std::string(column.name))) continue;
      std::visit(
          [&](auto member) { FromJson(json.at(std::string(column.name)), column.name, r.*member); },
          column.member);
    }
    for (const nlohmann::ordered_json& sample : json.at("population")) {
      r.population.emplace_back(WholeNumber<long long>(sample.at(0), "population"),
                                WholeNumber<long>(sample.at(1), "population"));
    }
    std::vector<std::string_view> swept;
    for (const RuleSetting& setting : r.variant) swept.push_back(setting.name);
    // A run has one changed value if its batch changes a rule and none otherwise, and for that
    // same rule. The sizes are compared first, so settings.change is read only when it is there.
    const bool changeAgrees = changedTo->size() == (r.settings.change ? 1u : 0u) &&
                              (!r.changedTo || r.changedTo->name == r.settings.change->name);
    // Both name lists are in the table's order, so comparing them as they stand shows whether the
    // run has a value for exactly the swept rules. An interval below 1 would give no usable
    // sampling.
    if ((r.mode != 1 && r.mode != 2) || r.settings.every < 1 || swept != r.settings.sweeps ||
        !changeAgrees) {
      error = "not a run of a batch";
      return std::nullopt;
    }
    return r;
  } catch (const nlohmann::ordered_json::exception& e) {
    error = std::string("not a run of a batch (") + e.what() + ")";
    return std::nullopt;
  } catch (const NotAWholeNumber& e) {
    error = std::string("not a run of a batch (") + e.what() + ")";
    return std::nullopt;
  }
}

}  // namespace zot
