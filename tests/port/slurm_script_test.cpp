/*
 * Checks how a batch of runs is split over the tasks of a Slurm array job and what the job script
 * says. TaskHasRun decides which runs a task takes, TaskArguments picks the words of the command
 * line to hand on, and SlurmScriptText writes them into the script. MissingRunsText names the runs
 * that have no results, in a form short enough to read.
 */
#include "port/batch/slurm_script.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zot::testing {
namespace {

// With 20 runs and 7 tasks, each share must hold 2 or 3 runs: 20 / 7 rounded down and rounded up.
TEST(SlurmScriptTest, TheTasksShareTheRunsEachRunOnce) {
  for (unsigned tasks : {1u, 2u, 3u, 7u}) {
    BatchOptions options;
    options.slurmTasks = tasks;
    std::vector<std::set<std::size_t>> shares(tasks);
    for (unsigned task = 0; task < tasks; ++task) {
      options.slurmTask = task;
      for (std::size_t run = 0; run < 20; ++run) {
        if (TaskHasRun(options, run)) shares[task].insert(run);
      }
    }
    // A multiset, since a run given to two tasks must show up twice; a plain set would hide it.
    std::multiset<std::size_t> all;
    for (const auto& share : shares) {
      all.insert(share.begin(), share.end());
      // Every task gets its part of the runs, to one more or fewer.
      EXPECT_LE(share.size(), (20 + tasks - 1) / tasks) << tasks;
      EXPECT_GE(share.size(), 20 / tasks) << tasks;
    }
    std::multiset<std::size_t> expected;
    for (std::size_t run = 0; run < 20; ++run) expected.insert(run);
    EXPECT_EQ(all, expected) << tasks;
  }
  // Without a task set, the process has every run to itself.
  BatchOptions noTask;
  EXPECT_TRUE(TaskHasRun(noTask, 12345));
}

// The program's own word is dropped, and so are the options the script writes itself, with their
// values, in both the "--out r" and the "--out=r" form. A value that looks like an option, as in
// --keys=--out, must stay.
TEST(SlurmScriptTest, TasksGetTheBatchsWordsButThoseTheScriptGives) {
  struct Case {
    std::vector<const char*> argv;
    std::vector<std::string> kept;
  };
  for (const Case& c : {
           Case{{"batch", "--mode", "1,2", "--seeds", "1-9", "--out", "r", "--slurm", "j.sh"},
                {"--mode", "1,2", "--seeds", "1-9"}},
           Case{{"batch", "--jobs=4", "--slurm-tasks", "3", "--slurm-at-once=2", "--frames", "10",
                 "--out=/x", "--slurm=j.sh", "--keys", "wait:5 '"},
                {"--frames", "10", "--keys", "wait:5 '"}},
           // Words that only begin like the script's options are the batch's.
           Case{{"batch", "--keys=--out", "--outer", "1", "--slurm-tasksx"},
                {"--keys=--out", "--outer", "1", "--slurm-tasksx"}},
       }) {
    EXPECT_EQ(TaskArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.kept);
  }
}

// Neighbouring seeds are joined into ranges, so 2, 3, 4 and 9 become 2-4,9. The verb follows the
// number missing and the noun the total: "1 of 14 runs is", "1 of 1 run is".
TEST(SlurmScriptTest, MissingRunsAreNamedByModeAndSeeds) {
  struct Case {
    std::vector<std::pair<int, std::uint32_t>> missing;  // mode and seed
    std::size_t runs;
    const char* text;
  };
  for (const Case& c : {
           Case{{{1, 5}}, 14, "1 of 14 runs is missing in R: mode 1 seed 5"},
           Case{{{1, 2}, {1, 3}, {1, 4}, {1, 9}, {2, 4}},
                20,
                "5 of 20 runs are missing in R: mode 1 seeds 2-4,9; mode 2 seed 4"},
           Case{{{2, 7}}, 1, "1 of 1 run is missing in R: mode 2 seed 7"},
       }) {
    std::vector<RunRequest> runs;
    for (const auto& [mode, seed] : c.missing) {
      runs.emplace_back();
      runs.back().key = {mode, seed, {}};
    }
    EXPECT_EQ(MissingRunsText(runs, c.runs, "R"), c.text);
  }
  // A sweep's missing runs are named by mode and variant.
  std::vector<RunRequest> swept(3);
  // Given out of order on purpose: the text has to sort by variant and then by seed, with 460
  // before 640 and seed 3 before 8.
  swept[0].key = {2, 8, {{"FoodColumns", 640}}};
  swept[1].key = {2, 3, {{"FoodColumns", 640}}};
  swept[2].key = {2, 3, {{"FoodColumns", 460}}};
  EXPECT_EQ(MissingRunsText(swept, 10, "R"),
            "3 of 10 runs are missing in R: mode 2 FoodColumns=460 seed 3; "
            "mode 2 FoodColumns=640 seeds 3,8");
}

// The quote in "it's" is the hard part. The shell needs it as 'it'\''s', and inside --wrap, itself
// in single quotes, each of those quotes has to be escaped once more.
TEST(SlurmScriptTest, TheScriptAsksForItsArrayAndPassesTheTaskOn) {
  SlurmScriptPlan plan{"/opt/z/zotlings",
                       {"--mode", "1", "--keys", "it's"},
                       "/shared/r",
                       "/shared/job.sh",
                       40,
                       4,
                       0,
                       2};
  std::string text = SlurmScriptText(plan);
  // Searching backwards from position 0 can match there alone, so this tests how the text begins.
  EXPECT_EQ(text.rfind("#!/bin/bash\n", 0), 0u);
  // The closing line breaks matter: "--array=0-3" followed at once by one shows that atOnce 0 adds
  // no limit.
  for (const char* line : {
           "#SBATCH --array=0-3\n",
           "#SBATCH --cpus-per-task=2\n",
           "#SBATCH --output=/shared/r/slurm/task-%A-%a.out\n",
           "#     sbatch /shared/job.sh\n",
           "exec /opt/z/zotlings batch --mode 1 --keys 'it'\\''s' --out /shared/r \\\n"
           "  --jobs \"${SLURM_CPUS_PER_TASK:-1}\" --slurm-tasks 4 --slurm-task "
           "\"${SLURM_ARRAY_TASK_ID:-}\"\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  // The last job's command, quoted once more for --wrap.
  EXPECT_NE(text.find("--wrap='exec /opt/z/zotlings batch --mode 1 --keys '\\''it'\\''\\'\\'''"
                      "\\''s'\\'' --out /shared/r --tables-only'"),
            std::string::npos)
      << text;
  plan.atOnce = 3;
  EXPECT_NE(SlurmScriptText(plan).find("#SBATCH --array=0-3%3\n"), std::string::npos);
}

// A raw line break in the path would end the comment, and the shell would run the rest of the path
// as a command. It has to be written as \x0a instead.
TEST(SlurmScriptTest, APathInACommentStaysOnTheCommentsLine) {
  const SlurmScriptPlan plan{
      "/opt/z/zotlings", {}, "/shared/r", "/shared/x\ntouch PWNED\n.sh", 4, 1, 0, 1};
  const std::string text = SlurmScriptText(plan);
  EXPECT_EQ(text.find("\ntouch PWNED"), std::string::npos) << text;
  EXPECT_NE(text.find("#     sbatch '/shared/x\\x0atouch PWNED\\x0a.sh'\n"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace zot::testing
