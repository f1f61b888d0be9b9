#include "port/batch/results_folder.h"

#include <algorithm>
#include <filesystem>

#include "common/json_parse.h"
#include "port/batch/batch_report.h"
#include "port/batch/batch_tables.h"
#include "port/outputs/json_text.h"
#include "port/outputs/output_files.h"
#include "port/text/input_file.h"

namespace zot {

namespace fs = std::filesystem;

namespace {
// Run files are small: anything much larger is not one.
constexpr std::uintmax_t kMaxRunFileBytes = 64 * 1024 * 1024;
// How deep the files' arrays and objects nest: the rules and the sweeps in batch.json, and in
// a run's file its settings' rules and sweeps and its population's samples.
constexpr int kSettingsDepth = 2;
// One level more than batch.json, since a run's file holds the settings as an object inside its
// own.
constexpr int kRunFileDepth = 3;
// The key script as a message shows it: a batch.json edited by hand may hold one of any
// length.
constexpr std::size_t kMostKeysShown = 200;

// Every failure to read the file gives the same message, whatever the fault was; text that was
// read but does not parse gets its message from ParseJson.
std::optional<nlohmann::ordered_json> ReadJson(const fs::path& path, int depth,
                                               std::string& error) {
  ReadFault fault{};
  const auto text = ReadWholeFile(path.string(), kMaxRunFileBytes, fault);
  if (!text) {
    error = "not a file of results";
    return std::nullopt;
  }
  return ParseJson<nlohmann::ordered_json>(*text, depth, "not JSON", error);
}

// Spells the settings like command line options, so that a refusal can show the held and the
// wanted ones side by side. Swept rules appear by name only, as "--swept A,B", because the
// settings do not hold their values.
std::string SettingsText(const BatchSettings& s) {
  std::string text = "--frames " + std::to_string(s.frames) + " --every " +
                     std::to_string(s.every) + " --keys '" + OneLineText(s.keys, kMostKeysShown) +
                     "'";
  for (const RuleSetting& setting : ChangedRules(s.rules)) {
    text += " --rule " + SettingText(setting);
  }
  for (std::size_t i = 0; i < s.sweeps.size(); ++i) {
    text += (i == 0 ? " --swept " : ",") + std::string(s.sweeps[i]);
  }
  if (s.change) {
    text += " --rule-from " + std::to_string(s.change->frame) + ":" + std::string(s.change->name);
  }
  return text;
}
}  // namespace

std::optional<BatchSettings> ResultsFolder::Settings(std::string& error) const {
  const fs::path file = SettingsFile();
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    error = path_ + " holds no batch";
    return std::nullopt;
  }
  std::string problem;
  const auto json = ReadJson(file, kSettingsDepth, problem);
  auto settings = json ? BatchSettingsFromJson(*json, problem) : std::nullopt;
  if (!settings) error = file.string() + " is not a batch's settings: " + problem;
  return settings;
}

ResultsFolder::Readiness ResultsFolder::Prepare(const BatchSettings& settings,
                                                std::string& error) const {
  std::error_code ec;
  fs::create_directories(fs::path(path_) / "runs", ec);
  if (!ec) fs::create_directories(fs::path(path_) / "work", ec);
  if (ec) {
    error = "cannot make " + path_ + ": " + ec.message();
    return Readiness::Refused;
  }
  if (fs::exists(SettingsFile(), ec)) {
    std::string problem;
    const auto held = Settings(problem);
    if (!held) {
      error = problem;
      return Readiness::Refused;
    }
    if (!(*held == settings)) {
      error = path_ + " holds runs made with " + SettingsText(*held) + ", not " +
              SettingsText(settings) + ": give another --out";
      return Readiness::Refused;
    }
    return Readiness::Ready;
  }
  return WriteFileAtomically(SettingsFile(), JsonText(BatchSettingsJson(settings)) + "\n", error)
             ? Readiness::Ready
             : Readiness::Unwritten;
}

std::string ResultsFolder::RunFile(const RunKey& key) const {
  return (fs::path(path_) / "runs" / RunFileName(key)).string();
}

// The run's name is part of the file's name, so runs going on at once do not share work files;
// ending tells one run's files apart.
std::string ResultsFolder::WorkFile(const RunKey& key, const std::string& ending) const {
  return (fs::path(path_) / "work" / RunFileName(key, ending)).string();
}

// A file that is absent, unreadable or not a run's counts as not finished, and the reason is
// dropped. The key and the settings inside must match as well, so the file's name alone proves
// nothing.
bool ResultsFolder::Finished(const RunKey& key, const BatchSettings& settings) const {
  std::string error;
  const auto json = ReadJson(RunFile(key), kRunFileDepth, error);
  if (!json) return false;
  const auto result = RunResultFromJson(*json, error);
  return result && result->Key() == key && result->settings == settings;
}

bool ResultsFolder::Keep(const RunResult& result, std::string& error) const {
  return WriteFileAtomically(RunFile(result.Key()), JsonText(RunResultJson(result)) + "\n", error);
}

std::vector<RunResult> ResultsFolder::Runs(std::vector<std::string>& problems) const {
  std::vector<RunResult> runs;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path_) / "runs", ec)) {
    // Files with other extensions are passed over without being named in problems.
    if (entry.path().extension() != ".json") continue;
    std::string error;
    auto json = ReadJson(entry.path(), kRunFileDepth, error);
    auto result = json ? RunResultFromJson(*json, error) : std::nullopt;
    // A copy of mode1-seed42.json saved as mode1-seed43.json still holds seed 42; without this
    // check that run would count twice in the tables.
    if (result && entry.path().filename() != RunFileName(result->Key())) {
      error = "names another run";
      result.reset();
    }
    if (!result) {
      problems.push_back(entry.path().string() + ": " + error);
      continue;
    }
    runs.push_back(std::move(*result));
  }
  // A directory is listed in no particular order, while the tables and the report need the runs
  // sorted.
  std::sort(runs.begin(), runs.end(),
            [](const RunResult& a, const RunResult& b) { return RunBefore(a.Key(), b.Key()); });
  return runs;
}

bool ResultsFolder::WriteTables(const BatchSettings& settings, const std::vector<RunResult>& runs,
                                std::string& error) const {
  return WriteFileAtomically(RunsTable(), RunsCsv(runs, settings.sweeps, settings.change), error) &&
         WriteFileAtomically(PopulationTable(),
                             PopulationCsv(runs, settings.sweeps, settings.change), error) &&
         WriteFileAtomically(ReportFile(), BatchReportSvg(runs), error);
}

std::string ResultsFolder::ReportFile() const { return (fs::path(path_) / "report.svg").string(); }
std::string ResultsFolder::SettingsFile() const {
  return (fs::path(path_) / "batch.json").string();
}
std::string ResultsFolder::RunsTable() const { return (fs::path(path_) / "runs.csv").string(); }
std::string ResultsFolder::PopulationTable() const {
  return (fs::path(path_) / "population.csv").string();
}

std::vector<std::string> ResultsFolder::OwnFiles() const {
  return {SettingsFile(), RunsTable(), PopulationTable(), ReportFile()};
}

}  // namespace zot
