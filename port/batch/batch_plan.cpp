#include "port/batch/batch_plan.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "port/batch/batch_runs.h"
#include "port/batch/batch_tables.h"
#include "port/batch/run_outputs.h"

namespace zot {

namespace {
constexpr std::string_view kMessageStart = "zotlings batch: ";

// What the batch's command line writes on standard error while it lives: the caller is
// told of a fault by its text, and its process's standard error is left alone.
class HeldStandardError {
 public:
  HeldStandardError() : before_(std::cerr.rdbuf(held_.rdbuf())) {}
  ~HeldStandardError() { std::cerr.rdbuf(before_); }
  HeldStandardError(const HeldStandardError&) = delete;
  HeldStandardError& operator=(const HeldStandardError&) = delete;
  // The first line, without the command's name before it.
  std::string Fault() const {
    std::string line = held_.str().substr(0, held_.str().find('\n'));
    if (line.starts_with(kMessageStart)) line.erase(0, kMessageStart.size());
    return line;
  }

 private:
  std::ostringstream held_;
  std::streambuf* before_;
};

// The options that ask for other runs than this process makes, by the fault they are.
std::string NotRunsHere(const BatchOptions& options) {
  if (!options.collect.empty()) return "--collect merges results folders, it makes no runs";
  if (options.printCommands) return "--print-commands prints the runs, it makes none";
  if (!options.slurmScript.empty()) return "--slurm writes a script, it makes no runs";
  if (options.slurmTask) return "--slurm-task makes a Slurm task's share of a batch";
  if (options.tablesOnly) return "--tables-only makes no runs";
  // A world of this process is made from its seed, mode and rules alone.
  if (!options.keys.empty()) return "--keys: the runs of this process type no keys";
  if (options.change) return "--rule-from: the runs of this process change no rule";
  return {};
}
}  // namespace

std::optional<BatchPlan> BatchPlan::Read(const std::vector<std::string>& arguments,
                                         std::string& error) {
  // The results folder, which the command line needs, is never made.
  std::vector<const char*> argv{"batch"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back("--out");
  argv.push_back("");
  BatchPlan plan;
  {
    HeldStandardError messages;
    if (ParseBatchOptions(static_cast<int>(argv.size()), argv.data(), plan.options_)) {
      error = messages.Fault();
      if (error.empty()) error = "the arguments ask for no runs";  // --help
      return std::nullopt;
    }
  }
  error = NotRunsHere(plan.options_);
  if (!error.empty()) return std::nullopt;
  plan.settings_ = SettingsOf(plan.options_);
  plan.runs_ = BatchRuns(plan.options_);
  plan.kept_.resize(plan.runs_.size());
  return plan;
}

std::vector<RuleSetting> BatchPlan::Rules(std::size_t index) const {
  return RunRules(options_.rules, runs_[index].variant);
}

bool BatchPlan::Keep(std::size_t index, std::string_view statsCsv, std::string_view lineageCsv,
                     double seconds, std::string& error) {
  auto result = SummarizeRunOutputs(statsCsv, lineageCsv, runs_[index], settings_, seconds, error);
  if (!result) return false;
  kept_[index] = std::move(result);
  return true;
}

std::string BatchPlan::RunsCsv() const {
  std::vector<RunResult> runs;
  for (const auto& result : kept_) {
    if (result) runs.push_back(*result);
  }
  std::sort(runs.begin(), runs.end(),
            [](const RunResult& a, const RunResult& b) { return RunBefore(a.Key(), b.Key()); });
  return zot::RunsCsv(runs, settings_.sweeps, settings_.change);
}

}  // namespace zot
