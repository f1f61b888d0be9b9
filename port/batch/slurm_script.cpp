#include "port/batch/slurm_script.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string_view>

#include "port/batch/shell_word.h"
#include "port/outputs/output_files.h"

namespace zot {

namespace fs = std::filesystem;

namespace {
// The options whose values the script gives each task itself.
constexpr std::string_view kSetByScript[] = {"--out", "--jobs", "--slurm", "--slurm-tasks",
                                             "--slurm-at-once"};

std::string Plural(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A path that #SBATCH lines hold as it is: Slurm reads no quotes there, and '%' starts its
// patterns of file names.
bool PlainForSlurm(const std::string& path) {
  // A path that ShellWord leaves bare has no spaces or quotes, but '%' is among its bare
  // characters and needs a test of its own.
  return ShellWord(path) == path && path.find('%') == std::string::npos;
}

// A text in a comment line of the script: a control character, a line feed above all,
// would end the comment and make the rest of the text a command.
std::string CommentText(const std::string& text) { return OneLineText(text); }
}  // namespace

// Deals the runs out in turn: with 4 tasks, task 1 has the runs 1, 5, 9 and so on. Without a task
// number each run belongs here.
bool TaskHasRun(const BatchOptions& options, std::size_t runIndex) {
  return !options.slurmTask || runIndex % options.slurmTasks == *options.slurmTask;
}

std::string MissingRunsText(const std::vector<RunRequest>& missing, std::size_t runs,
                            const std::string& folder) {
  // The seeds missing of each mode and variant, in the order of the batch's tables.
  std::map<std::pair<int, std::string>, std::vector<std::uint32_t>> seedsByKind;
  for (const RunRequest& run : missing) {
    std::string kind = SettingsText(run.key.variant);
    if (run.key.changedTo) {
      // "then" marks the value that a rule changes to during the run, apart from the values held
      // from the start.
      kind += (kind.empty() ? "then " : " then ") + SettingText(*run.key.changedTo);
    }
    seedsByKind[{run.key.mode, kind}].push_back(run.key.seed);
  }
  std::string text = std::to_string(missing.size()) + " of " + Plural(runs, "run", "runs") +
                     (missing.size() == 1 ? " is" : " are") + " missing in " + folder + ":";
  std::string separator = " ";
  for (auto& [kind, seeds] : seedsByKind) {
    // Sorted here, so the order in which the missing runs are handed in does not matter.
    std::sort(seeds.begin(), seeds.end());
    text += separator + "mode " + std::to_string(kind.first) +
            (kind.second.empty() ? "" : " " + kind.second) +
            (seeds.size() == 1 ? " seed " : " seeds ") + SeedListText(seeds);
    separator = "; ";
  }
  return text;
}

// Drops argv[0] and the options that the script sets itself, both as "--out x" and as "--out=x".
// The "=" is part of the comparison, so a longer option that merely begins alike is not taken for
// it.
std::vector<std::string> TaskArguments(int argc, const char* const* argv) {
  std::vector<std::string> kept;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    bool setByScript = false;
    for (std::string_view option : kSetByScript) {
      if (word == option) {
        setByScript = true;
        ++i;  // and its value
      } else if (word.starts_with(std::string(option) + "=")) {
        setByScript = true;
      }
    }
    if (!setByScript) kept.emplace_back(word);
  }
  return kept;
}

std::string SlurmScriptText(const SlurmScriptPlan& plan) {
  std::string batch = ShellWord(plan.program) + " batch";
  for (const std::string& word : plan.taskArguments) batch += " " + ShellWord(word);
  batch += " --out " + ShellWord(plan.out);
  // Built from the same words as the tasks' command, so that the tables cover the same batch.
  const std::string tables = batch + " --tables-only";
  // Goes unquoted into the #SBATCH lines and the sbatch call below, so plan.out must have passed
  // PlainForSlurm.
  const std::string logs = plan.out + "/slurm";
  const std::string tasks = std::to_string(plan.tasks);
  const std::string atOnce = plan.atOnce == 0 ? "" : std::to_string(plan.atOnce);
  std::string text = "#!/bin/bash\n";
  text += "# zotlings batch on a Slurm cluster: " + Plural(plan.runs, "run", "runs") +
          " in a job array of " + Plural(plan.tasks, "task", "tasks") +
          (atOnce.empty() ? "" : ", at most " + atOnce + " at once") + ".\n";
  text += "# Task I makes the runs I, I + " + tasks + ", I + 2 x " + tasks +
          "... of the batch's list (modes, seeds, swept values),\n"
          "# as many at once as it has cores. Submit it with\n"
          "#\n"
          "#     sbatch " +
          CommentText(ShellWord(plan.script)) + "\n";
  text +=
      "#\n"
      "# The finished runs are kept in " +
      CommentText(plan.out) +
      "/runs: submitted again after a failure, the\n"
      "# script makes only the runs missing there. When every task has ended, a last job\n"
      "# writes runs.csv, population.csv and report.svg there and names the runs still\n"
      "# missing. The jobs' logs are in " +
      CommentText(logs) + ".\n";
  text += "#SBATCH --job-name=zotlings-batch\n";
  // 8 tasks with at most 3 at once give 0-7%3. There must be at least one task, or the subtraction
  // wraps around.
  text += "#SBATCH --array=0-" + std::to_string(plan.tasks - 1) +
          (atOnce.empty() ? "" : "%" + atOnce) + "\n";
  text += "#SBATCH --cpus-per-task=" + std::to_string(plan.cores) + "\n";
  // Slurm puts the array job's number for %A and the task's for %a, so no two tasks share a log.
  text += "#SBATCH --output=" + logs + "/task-%A-%a.out\n";
  // An unset variable now ends the script, which is why those that may be missing are written with
  // :- or :+ below.
  text += "set -eu\n";
  // True in the array's lowest task only, so the job of the tables is submitted once; outside an
  // array the first test already fails.
  text +=
      "if [ -n \"${SLURM_ARRAY_JOB_ID:-}\" ] && "
      "[ \"$SLURM_ARRAY_TASK_ID\" = \"$SLURM_ARRAY_TASK_MIN\" ]; then\n";
  // afterany waits for all the tasks to end, failed ones included, so the tables are written even
  // when runs are missing.
  text +=
      "  sbatch --dependency=afterany:\"$SLURM_ARRAY_JOB_ID\" --job-name=zotlings-tables \\\n"
      "    ${SLURM_JOB_PARTITION:+\"--partition=$SLURM_JOB_PARTITION\"} \\\n"
      "    ${SLURM_JOB_ACCOUNT:+\"--account=$SLURM_JOB_ACCOUNT\"} \\\n";
  // The words in tables are quoted already; quoting the whole again makes it one argument, which
  // the job's shell takes apart. The || keeps a failed sbatch from ending this task under set -e.
  text += "    --output=" + logs + "/tables-%j.out --wrap=" + ShellWord("exec " + tables) + " ||\n";
  text += "    echo " +
          ShellWord(
              "zotlings batch: the job of the tables was not submitted; once every task "
              "has ended, run: " +
              tables) +
          " >&2\n";
  text += "fi\n";
  // exec puts the program in the shell's place, so signals sent to that process reach the batch
  // itself.
  text += "exec " + batch + " \\\n";
  text += "  --jobs \"${SLURM_CPUS_PER_TASK:-1}\" --slurm-tasks " + tasks +
          " --slurm-task \"${SLURM_ARRAY_TASK_ID:-}\"\n";
  return text;
}

int WriteSlurmScript(int argc, const char* const* argv, const BatchOptions& options) {
  std::error_code ec;
  const std::string out = fs::absolute(options.out, ec).lexically_normal().string();
  if (!PlainForSlurm(out)) {
    std::cerr << "zotlings batch: --slurm: the results folder " << OneLineText(out)
              << " is not a path for an #SBATCH line: letters, digits and -_./,:=+@ only\n";
    return kExitUsage;
  }
  // The script names itself in a comment and in the command that submits it.
  const std::string script = fs::absolute(options.slurmScript, ec).lexically_normal().string();
  if (HasControlCharacter(script)) {
    std::cerr << "zotlings batch: --slurm: the script's path " << OneLineText(script)
              << " has a control character, which its comment and sbatch command line cannot "
                 "hold on one line\n";
    return kExitUsage;
  }
  const std::string logs = out + "/slurm";
  fs::create_directories(logs, ec);
  if (ec) {
    std::cerr << "zotlings batch: cannot make " << logs << ": " << ec.message() << "\n";
    return kExitUsage;
  }
  const SlurmScriptPlan plan{fs::read_symlink("/proc/self/exe", ec).string(),
                             TaskArguments(argc, argv),
                             out,
                             script,
                             BatchRunCount(options),
                             options.slurmTasks,
                             options.slurmAtOnce,
                             options.jobs};
  std::string error;
  // A path that cannot be written was refused before; this is a write that failed.
  if (!WriteFileAtomically(options.slurmScript, SlurmScriptText(plan), error)) {
    std::cerr << "zotlings batch: " << error << "\n";
    return kExitOutputFailure;
  }
  std::cerr << "zotlings batch: " << options.slurmScript << ": " << Plural(plan.runs, "run", "runs")
            << " in " << Plural(plan.tasks, "task", "tasks") << " into " << out
            << "; submit it with: sbatch " << ShellWord(plan.script) << "\n";
  return kExitOk;
}

}  // namespace zot
