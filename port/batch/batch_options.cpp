#include "port/batch/batch_options.h"

#include <sched.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <thread>

#include "gfx/whole_number.h"
#include "port/outputs/chart_scale.h"
#include "port/text/help_formatter.h"
#include "port/text/input_file.h"
#include "port/text/key_script.h"
#include "port/text/whole_number_option.h"

namespace zot {

namespace {
std::optional<std::uint32_t> ParseSeed(std::string_view text) {
  return WholeNumber<std::uint32_t>(text, 0xFFFFFFFFu);
}

// The cores this process may run on.
unsigned UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&cores));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// What the command line gives of the rules.
struct RuleOptions {
  std::vector<std::string> rules;  // each NAME=V or NAME=V1,V2,...
  std::string file;
  std::vector<std::string> swept;
};

// The fixed rules and the sweeps into options: the file's rules, each overridden by a
// --rule of its name; a rule of several values, or named by --swept, is swept. An empty
// text, or the message of the first fault, the program's for its --rule and --rules.
std::string TakeRules(const RuleOptions& given, BatchOptions& options) {
  std::string error;
  if (!given.file.empty()) {
    const auto text = ReadInputFile(given.file, kMaxRulesFileBytes, "a rules file", error);
    const auto settings = text ? ParseRulesText(*text, error) : std::nullopt;
    if (!settings) return "--rules " + given.file + ": " + error;
    for (const RuleSetting& setting : *settings) ApplyRuleSetting(options.rules, setting);
  }
  std::vector<RuleSweep> sweeps;
  for (const std::string& text : given.rules) {
    auto sweep = ParseRuleSweep(text, error);
    if (!sweep) return "--rule: " + error;
    // As in the program, a later --rule of a name overrides an earlier one.
    std::erase_if(sweeps, [&](const RuleSweep& earlier) { return earlier.name == sweep->name; });
    sweeps.push_back(std::move(*sweep));
  }
  for (const std::string& name : given.swept) {
    const WorldRule* rule = FindWorldRule(name);
    if (rule == nullptr) {
      CheckRuleSetting(name, 0, error);  // the message that lists the names
      return "--swept: " + error;
    }
    const auto named = [&](const RuleSweep& sweep) { return sweep.name == rule->name; };
    if (std::none_of(sweeps.begin(), sweeps.end(), named)) {
      sweeps.push_back({rule->name, {options.rules.*rule->field}});
    }
  }
  for (const RuleSweep& sweep : sweeps) {
    const WorldRule& rule = *FindWorldRule(sweep.name);
    const bool swept = sweep.values.size() > 1 || std::find(given.swept.begin(), given.swept.end(),
                                                            sweep.name) != given.swept.end();
    if (swept) {
      options.rules.*rule.field = rule.original;
      options.sweeps.push_back(sweep);
    } else {
      options.rules.*rule.field = sweep.values.front();
    }
  }
  std::sort(options.sweeps.begin(), options.sweeps.end(),
            [](const RuleSweep& a, const RuleSweep& b) {
              return FindWorldRule(a.name) < FindWorldRule(b.name);
            });
  return {};
}

}  // namespace

std::optional<std::vector<std::uint32_t>> ParseSeedList(std::string_view text, std::string& error) {
  std::vector<std::uint32_t> seeds;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const auto first = ParseSeed(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseSeed(item.substr(dash + 1));
    if (!first || !last) {
      error = "'" + std::string(item) + "' is not a seed (0 to 4294967295) or a range of them";
      return std::nullopt;
    }
    if (*last < *first) {
      error = "the range '" + std::string(item) + "' runs backwards";
      return std::nullopt;
    }
    if (*last - *first >= kMaxBatchRuns || seeds.size() + (*last - *first) >= kMaxBatchRuns) {
      error = "more than " + std::to_string(kMaxBatchRuns) + " seeds";
      return std::nullopt;
    }
    for (std::uint64_t seed = *first; seed <= *last; ++seed) {
      seeds.push_back(static_cast<std::uint32_t>(seed));
    }
    start = comma + 1;
  }
  std::sort(seeds.begin(), seeds.end());
  seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
  return seeds;
}

std::string SeedListText(const std::vector<std::uint32_t>& seeds) {
  std::string text;
  for (std::size_t i = 0; i < seeds.size();) {
    std::size_t j = i;
    while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
    text += (text.empty() ? "" : ",") + std::to_string(seeds[i]);
    if (j > i) text += "-" + std::to_string(seeds[j]);
    i = j + 1;
  }
  return text;
}

long long DefaultSampleStep(long long frames) { return RoundNumberAtLeast((frames + 99) / 100); }

namespace {
// A Slurm job array's tasks, checked against the runs once they are known: a task's number,
// the default count of tasks, and one core a task unless --jobs says otherwise.
template <typename Fail>
std::optional<int> ParseSlurmOptions(bool slurm, bool tasksGiven, bool jobsGiven, bool taskGiven,
                                     const std::string& taskText, BatchOptions& options,
                                     const Fail& fail) {
  const std::size_t runs = BatchRunCount(options);
  if (slurm && !tasksGiven) {
    options.slurmTasks = static_cast<unsigned>(std::clamp<std::size_t>(
        (runs + kRunsPerSlurmTask - 1) / kRunsPerSlurmTask, 1, kMostDefaultSlurmTasks));
  }
  if (tasksGiven && !slurm && !taskGiven) {
    return fail("--slurm-tasks goes with --slurm or --slurm-task");
  }
  if (tasksGiven && options.slurmTasks > runs) {
    return fail("--slurm-tasks: " + std::to_string(options.slurmTasks) + " tasks for " +
                std::to_string(runs) + (runs == 1 ? " run" : " runs"));
  }
  if (slurm && !jobsGiven) options.jobs = 1;
  if (taskGiven) {
    options.slurmTask = WholeNumber<unsigned>(taskText, 1'000'000u);
    if (!options.slurmTask) {
      return fail("--slurm-task: '" + taskText +
                  "' is not a task number (sbatch sets SLURM_ARRAY_TASK_ID for the script's "
                  "tasks)");
    }
    if (*options.slurmTask >= options.slurmTasks) {
      return fail("--slurm-task: task " + taskText + " is not one of the " +
                  std::to_string(options.slurmTasks) + " tasks, 0 to " +
                  std::to_string(options.slurmTasks - 1));
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<int> ParseBatchOptions(int argc, const char* const* argv, BatchOptions& options) {
  CLI::App app{
      "Zotlings batch: many seeded worlds, each a headless run of the program, on every core.\n"
      "Writes runs.csv (a row a run), population.csv (every run's population every K\n"
      "frames) and report.svg into the results folder, and keeps every finished run there:\n"
      "the same command again goes on where an interrupted batch stopped.",
      "zotlings batch"};
  app.formatter(std::make_shared<HelpFormatter>());
  app.get_formatter()->column_width(26);
  app.footer(
      ExitCodesHelp(kBatchExitCodes, " (the finished runs are kept)") +
      "Elsewhere: --print-commands gives one command line a run, for GNU parallel over ssh;\n"
      "--slurm FILE writes a Slurm job array's script; --collect DIR... --out DIR merges\n"
      "results folders. The README's \"Beyond one machine\" has both recipes.");
  std::string modeText;
  std::string seedText;
  std::string keys;
  unsigned jobs = UsableCores();
  auto* modeOption = app.add_option("--mode", modeText, "The mode typed at the title: 1, 2 or 1,2")
                         ->type_name("M");
  auto* seedsOption =
      app.add_option("--seeds", seedText, "Seeds and ranges, as 1-1000,2024")->type_name("LIST");
  auto* framesOption = app.add_option("--frames", options.frames, "Main-loop frames of every run")
                           ->check(WholeNumberIn(1LL, 1'000'000'000LL))
                           ->type_name("N");
  auto* keysOption =
      app.add_option("--keys", keys, "A key script typed after the mode, in every run")
          ->type_name("SCRIPT");
  auto* everyOption = app.add_option("--every", options.every,
                                     "population.csv: every K frames (default: about 100 a run)")
                          ->check(WholeNumberIn(1LL, 1'000'000'000LL))
                          ->type_name("K");
  RuleOptions rules;
  auto* ruleOption = app.add_option("--rule", rules.rules,
                                    "A rule of every run; with several values, each crossed\n"
                                    "with every seed and mode (again for another rule)")
                         ->allow_extra_args(false)
                         ->type_name("NAME=V[,V...]");
  auto* rulesOption =
      app.add_option("--rules", rules.file, "A rules file (TOML or JSON); a --rule overrides it")
          ->type_name("FILE");
  auto* sweptOption = app.add_option("--swept", rules.swept,
                                     "These rules are swept even when given one value\n"
                                     "(as the lines of --print-commands give them)")
                          ->delimiter(',')
                          ->type_name("NAME,...");
  auto* jobsOption = app.add_option("--jobs", jobs, "Runs at once (default: every core)")
                         ->check(WholeNumberIn(1u, 1024u))
                         ->type_name("N");
  app.add_option("--out", options.out, "The results folder")->required()->type_name("DIR");
  auto* printOption = app.add_flag("--print-commands", options.printCommands,
                                   "Print one command line a run instead of running them");
  auto* printMissingOption = app.add_flag("--print-missing", options.printMissing,
                                          "The same for the runs not finished in --out only")
                                 ->excludes(printOption);
  auto* collectOption = app.add_option("--collect", options.collect,
                                       "Merge the runs of these results folders into --out")
                            ->type_name("DIR...");
  std::string slurmTaskText;
  auto* slurmOption =
      app.add_option("--slurm", options.slurmScript,
                     "Write a Slurm job array's sbatch script for the batch instead")
          ->type_name("FILE");
  auto* slurmTasksOption =
      app.add_option("--slurm-tasks", options.slurmTasks,
                     "The array's tasks (default: one a 10 runs, at most 1000)")
          ->check(WholeNumberIn(1u, 1'000'000u))
          ->type_name("N");
  auto* slurmAtOnceOption = app.add_option("--slurm-at-once", options.slurmAtOnce,
                                           "At most N tasks of the array running at once")
                                ->check(WholeNumberIn(1u, 1'000'000u))
                                ->needs(slurmOption)
                                ->type_name("N");
  auto* slurmTaskOption = app.add_option("--slurm-task", slurmTaskText,
                                         "Run only task I of --slurm-tasks N: runs I, I+N, I+2N...")
                              ->needs(slurmTasksOption)
                              ->excludes(slurmOption)
                              ->type_name("I");
  auto* tablesOnlyOption =
      app.add_flag("--tables-only", options.tablesOnly,
                   "Run nothing: tables of the finished runs, the missing named")
          ->excludes(slurmOption)
          ->excludes(slurmTaskOption);
  for (CLI::Option* elsewhere : {slurmOption, slurmTaskOption, tablesOnlyOption}) {
    printOption->excludes(elsewhere);
    printMissingOption->excludes(elsewhere);
  }
  for (CLI::Option* runOption :
       {modeOption, seedsOption, framesOption, keysOption, everyOption, ruleOption, rulesOption,
        sweptOption, printOption, printMissingOption, slurmOption, slurmTasksOption,
        slurmAtOnceOption, slurmTaskOption, tablesOnlyOption}) {
    collectOption->excludes(runOption);
  }

  const auto fail = [](const std::string& message) {
    std::cerr << "zotlings batch: " << message
              << "\nRun 'zotlings batch --help' for the options.\n";
    return kExitUsage;
  };
  // The rules' faults and the job array's, which a script run by sbatch meets too: one line.
  const auto failInOneLine = [](const std::string& message) {
    std::cerr << "zotlings batch: " << message << "\n";
    return kExitUsage;
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }
  options.jobs = jobs;
  options.printCommands |= options.printMissing;
  if (!options.collect.empty()) {
    return std::nullopt;
  }
  for (const CLI::Option* wanted : {modeOption, seedsOption, framesOption}) {
    if (!*wanted) return fail(wanted->get_name() + " is required");
  }
  if (modeText == "1" || modeText == "2") {
    options.modes = {modeText[0] - '0'};
  } else if (modeText == "1,2" || modeText == "2,1") {
    options.modes = {1, 2};
  } else {
    return fail("--mode: '" + modeText + "' is not 1, 2 or 1,2");
  }
  std::string error;
  auto seeds = ParseSeedList(seedText, error);
  if (!seeds) return fail("--seeds: " + error);
  options.seeds = std::move(*seeds);
  if (const std::string problem = TakeRules(rules, options); !problem.empty()) {
    return failInOneLine(problem);
  }
  if (BatchRunCount(options) > kMaxBatchRuns) {
    return fail("more than " + std::to_string(kMaxBatchRuns) + " runs");
  }
  if (!ParseKeyScript(keys, error)) return fail("--keys: " + error);
  options.keys = keys;
  if (options.every == 0) options.every = DefaultSampleStep(options.frames);
  return ParseSlurmOptions(slurmOption->count() > 0, slurmTasksOption->count() > 0,
                           jobsOption->count() > 0, slurmTaskOption->count() > 0, slurmTaskText,
                           options, failInOneLine);
}

}  // namespace zot
