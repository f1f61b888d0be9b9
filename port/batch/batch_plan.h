#pragma once
// A batch whose runs a caller plays in its own process, on threads of its own, instead of
// the batch's processes of the program: the Python module's run_many. The batch's command
// line is read as `zotlings batch` reads it, its faults given back as text; each run's
// world is named by its mode, seed, rules and keys; and the rows, summarized from the texts
// of each world's --stats and --lineage, make the batch's runs.csv.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/batch/batch_options.h"
#include "port/batch/run_result.h"

namespace zot {

class BatchPlan {
 public:
  // arguments: those of `zotlings batch` after "batch", without --out. nullopt with the
  // fault in error, as the command line says it without "zotlings batch: ", when they are
  // refused or ask for something else than runs (--help, --collect, --print-commands,
  // --slurm, --slurm-task, --tables-only) or for runs with --keys or --rule-from, which the
  // worlds of a caller's process are not made with.
  static std::optional<BatchPlan> Read(const std::vector<std::string>& arguments,
                                       std::string& error);

  std::size_t Runs() const { return runs_.size(); }
  const RunKey& Run(std::size_t index) const { return runs_[index]; }
  // How the run's world is made, with its seed and mode: its rules that are not the
  // original's (RunRules).
  std::vector<RuleSetting> Rules(std::size_t index) const;
  long long Frames() const { return options_.frames; }
  unsigned Jobs() const { return options_.jobs; }

  // Keeps the run's row, made from what its world wrote; false with a message when the
  // texts are not the run's figures. Runs of different indexes may be kept at once.
  bool Keep(std::size_t index, std::string_view statsCsv, std::string_view lineageCsv,
            double seconds, std::string& error);
  // runs.csv of the runs kept, in the batch's order of its rows.
  std::string RunsCsv() const;

 private:
  BatchOptions options_;
  BatchSettings settings_;
  std::vector<RunKey> runs_;
  std::vector<std::optional<RunResult>> kept_;
};

}  // namespace zot
