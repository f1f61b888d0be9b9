#pragma once
// zotlings batch on a Slurm cluster. --slurm FILE writes an sbatch script of a job array:
// task I of N runs every N-th of the batch's runs from the I-th (--slurm-tasks N
// --slurm-task I), as many at once as Slurm gave it cores, into the results folder on
// storage that every node shares, and leaves the tables alone. A task skips the runs it
// finds finished there, so that the script submitted again after a failure makes only the
// runs missing. The first task to start submits a last job that waits for every task to end
// and writes the tables (--tables-only), naming the runs still missing.
#include <cstddef>
#include <string>
#include <vector>

#include "port/batch/batch_options.h"
#include "port/batch/run_launcher.h"

namespace zot {

// Whether the run at this place of the batch's list of runs is the task's (every run
// when the batch is no task).
bool TaskHasRun(const BatchOptions& options, std::size_t runIndex);

// "2 of 12 runs are missing in DIR: mode 1 seeds 2,5; mode 2 seed 8".
std::string MissingRunsText(const std::vector<RunRequest>& missing, std::size_t runs,
                            const std::string& folder);

// The batch's own words (argv[0] is "batch") that its tasks get unchanged: all but the
// results folder, the runs at once and the script's options, which the script gives.
std::vector<std::string> TaskArguments(int argc, const char* const* argv);

struct SlurmScriptPlan {
  std::string program;                     // the program's path on the nodes
  std::vector<std::string> taskArguments;  // as TaskArguments gives them
  std::string out;                         // the results folder's absolute path
  std::string script;                      // the script's own absolute path
  std::size_t runs = 0;
  unsigned tasks = 1;
  unsigned atOnce = 0;  // 0: no limit
  unsigned cores = 1;   // a task's, unless sbatch is told otherwise
};

std::string SlurmScriptText(const SlurmScriptPlan& plan);

// Writes options.slurmScript for the batch whose results folder is made, and the folder of
// the jobs' logs in it; an exit code of the batch.
int WriteSlurmScript(int argc, const char* const* argv, const BatchOptions& options);

}  // namespace zot
