#pragma once
// The command line of `zotlings batch`: many seeded headless runs of the program, on
// every core, gathered into one folder of tables and a report.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/text/exit_codes.h"
#include "port/text/rule_text.h"

namespace zot {

struct BatchOptions {
  std::vector<int> modes;            // 1, 2 or both, each typed at the title
  std::vector<std::uint32_t> seeds;  // ascending, each once
  long long frames = 0;              // main-loop frames of every run
  std::string keys;                  // typed after the mode's key, in every run
  WorldRules rules;                  // every run's fixed rules; the swept ones at the original's
  std::vector<RuleSweep> sweeps;     // in the table's order: every value a variant of the runs
  // --rule-from FRAME:NAME=V1,...: the rule changes at the boundary after FRAME frames to
  // each value, a variant of the runs each.
  std::optional<long long> changeFrame;
  std::optional<RuleSweep> change;
  long long every = 0;               // population sampled every this many frames
  unsigned jobs = 1;                 // runs at once
  std::string out;                   // the results folder
  bool printCommands = false;        // one command line a run, nothing run
  bool printMissing = false;         // those of the runs not finished in out only
  std::vector<std::string> collect;  // folders of results to merge into out
  // A Slurm cluster's job array: see port/batch/slurm_script.h.
  std::string slurmScript;            // the sbatch script to write, nothing run
  unsigned slurmTasks = 0;            // the array's tasks
  unsigned slurmAtOnce = 0;           // at most this many tasks at once; 0: no limit
  std::optional<unsigned> slurmTask;  // run only this task's share of the runs
  bool tablesOnly = false;            // run nothing: the finished runs' tables, the rest named
};

// More runs than this in one batch are refused: the list is held in memory.
constexpr std::size_t kMaxBatchRuns = 1'000'000;

// The runs of the batch: every mode with every seed and every variant of the swept rules;
// past kMaxBatchRuns, a count above it.
inline std::size_t BatchRunCount(const BatchOptions& options) {
  std::size_t runs = options.modes.size() * options.seeds.size();
  for (const RuleSweep& sweep : options.sweeps) {
    runs = std::min(runs * sweep.values.size(), kMaxBatchRuns + 1);
  }
  if (options.change) runs = std::min(runs * options.change->values.size(), kMaxBatchRuns + 1);
  return runs;
}

// A Slurm script's tasks when none are asked for: one for this many runs, up to a count
// that the array sizes of Slurm's default configuration allow.
constexpr std::size_t kRunsPerSlurmTask = 10;
constexpr std::size_t kMostDefaultSlurmTasks = 1000;

// "1-1000,2024": numbers and ranges separated by commas; ascending and each once after.
std::optional<std::vector<std::uint32_t>> ParseSeedList(std::string_view text, std::string& error);
// The seeds back as a short text of ranges: "1-3,7".
std::string SeedListText(const std::vector<std::uint32_t>& seeds);

// The sampling step when none is given: the least of 1, 2, 5, 10, 20, ... that keeps a
// run to about a hundred samples.
long long DefaultSampleStep(long long frames);

// argv[0] is "batch". Fills options, or returns the exit code to stop with (after --help,
// or with a message on standard error).
std::optional<int> ParseBatchOptions(int argc, const char* const* argv, BatchOptions& options);

}  // namespace zot
