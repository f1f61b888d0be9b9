#include "port/batch/batch_options.h"

#include <sched.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <thread>

#include "common/whole_number.h"
#include "port/outputs/chart_scale.h"
#include "port/text/command_line.h"
#include "port/text/whole_number_option.h"

namespace zot {

namespace {
// The most frames a batch's run may have.
constexpr long long kMostBatchFrames = 1'000'000'000LL;

// An empty text and a leading '-' both give nothing, which is how ParseSeedList refuses "5-", "-5"
// and "3--5".
std::optional<std::uint32_t> ParseSeed(std::string_view text) {
  return WholeNumber<std::uint32_t>(text, 0xFFFFFFFFu);
}

// The cores this process may run on.
unsigned UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // The affinity mask counts what the process was given, not what the machine has: bound to 4
  // cores of 64, it gets 4. The call can fail, for one on a machine with more processors than
  // cpu_set_t has room for.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&cores));
  }
  // hardware_concurrency may return 0 when it cannot tell, and the number of jobs must be at least
  // 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

// What the command line gives of the rules.
struct RuleOptions {
  // Kept as text until TakeRules, which needs the whole list to let a later setting of a name
  // replace an earlier one.
  std::vector<std::string> rules;  // each NAME=V or NAME=V1,V2,...
  std::string file;
  std::vector<std::string> swept;
};

// The fixed rules and the sweeps into options: the file's rules, each overridden by a
// --rule of its name (one --rule a name); a rule of several values, or named by --swept, is swept.
// An empty text, or the message of the first fault, the program's for its --rule and --rules.
std::string TakeRules(const RuleOptions& given, BatchOptions& options) {
  std::string error;
  if (!given.file.empty()) {
    const auto settings = ReadRulesFileOption(given.file, error);
    if (!settings) return error;
    for (const RuleSetting& setting : *settings) ApplyRuleSetting(options.rules, setting);
  }
  std::vector<RuleSweep> sweeps;
  for (const std::string& text : given.rules) {
    auto sweep = ReadRuleSweepOption(text, error);
    if (!sweep) return error;
    const auto named = [&](const RuleSweep& earlier) { return earlier.name == sweep->name; };
    if (std::any_of(sweeps.begin(), sweeps.end(), named)) return RuleGivenTwice(sweep->name);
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

// --rule-from FRAME:NAME=V1,V2,...: one rule a batch, at a frame before the runs' end. An
// empty text, or the fault.
std::string TakeRuleChange(const std::vector<std::string>& given, BatchOptions& options) {
  if (given.empty()) return {};
  std::string error;
  std::optional<RuleSweep> first;
  for (const std::string& text : given) {
    const auto split = SplitRuleFrame(text);
    if (!split) return "'" + OneLineText(text) + "' is not FRAME:NAME=V1,V2,...";
    const auto frame = RuleFrame(split->frame, options.frames - 1);
    if (!frame) {
      return "frame " + OneLineText(split->frame) + " is not before the runs' end: 0 to " +
             std::to_string(options.frames - 1);
    }
    auto sweep = ParseRuleSweep(split->rest, error);
    if (!sweep) return error;
    if (first) {
      return first->name == sweep->name
                 ? std::string(sweep->name) + " is given twice"
                 : "one rule changes during a batch's runs, not " + std::string(first->name) +
                       " and " + std::string(sweep->name);
    }
    first = std::move(sweep);
    options.changeFrame = *frame;
  }
  options.change = std::move(first);
  return {};
}

// A rule: token of the keys that changes a rule whose value names the runs, a swept one or
// the one of --rule-from: each run would be named by a value it was not played by. An empty
// text, or the fault.
std::string VariedRuleTheKeysChange(const KeyScript& script, const BatchOptions& options) {
  for (const ScriptSegment& segment : script.segments) {
    for (const RuleSetting& setting : segment.ruleChanges) {
      const std::string token =
          "rule:" + SettingText(setting) + " changes " + std::string(setting.name) + ", which ";
      const auto named = [&](const RuleSweep& sweep) { return sweep.name == setting.name; };
      if (std::any_of(options.sweeps.begin(), options.sweeps.end(), named)) {
        return token + "the batch sweeps: a run would not be played by the value it is named by";
      }
      if (options.change && named(*options.change)) {
        return token + "--rule-from changes at frame " + std::to_string(*options.changeFrame) +
               ": a run would not be played by the value it is named by";
      }
    }
  }
  return {};
}

}  // namespace

std::optional<std::vector<std::uint32_t>> ParseSeedList(std::string_view text, std::string& error) {
  std::vector<std::uint32_t> seeds;
  std::size_t start = 0;
  // The test is <= so that an empty last item is still read: "1," leaves start at 2, the text's
  // size, and the empty item is refused. An empty list is refused in the same way. After the last
  // item start is size + 1, which ends the loop.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    // Without a dash, substr takes the whole item and last equals first, so a single seed is a
    // range of one.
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
    // The difference is one less than the number of seeds in the range, hence >=. Testing before
    // the loop refuses "0-4294967295" without filling memory. Repeated seeds count here, as they
    // are removed only at the end.
    if (*last - *first >= kMaxBatchRuns || seeds.size() + (*last - *first) >= kMaxBatchRuns) {
      error = "more than " + std::to_string(kMaxBatchRuns) + " seeds";
      return std::nullopt;
    }
    // The counter has 64 bits because a 32-bit one would wrap to 0 after 4294967295 and a range
    // ending there would never finish.
    for (std::uint64_t seed = *first; seed <= *last; ++seed) {
      seeds.push_back(static_cast<std::uint32_t>(seed));
    }
    start = comma + 1;
  }
  // The list comes back ascending and without repeats, so "3,1-3" gives 1, 2, 3 and no world is
  // run twice.
  std::sort(seeds.begin(), seeds.end());
  seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
  return seeds;
}

// Writes each stretch of consecutive seeds as a range, the reverse of ParseSeedList: 1, 2, 3, 7
// gives "1-3,7". It expects the ascending list without repeats that ParseSeedList returns; no
// seeds give an empty text, which ParseSeedList would refuse.
std::string SeedListText(const std::vector<std::uint32_t>& seeds) {
  std::string text;
  for (std::size_t i = 0; i < seeds.size();) {
    // j moves on to the last seed of the stretch that begins at i.
    std::size_t j = i;
    while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
    text += (text.empty() ? "" : ",") + std::to_string(seeds[i]);
    if (j > i) text += "-" + std::to_string(seeds[j]);
    i = j + 1;
  }
  return text;
}

// The division rounds up, so that 1001 frames ask for a step from 11 and a run of 1 frame asks for
// 1, not 0.
long long DefaultSampleStep(long long frames) { return RoundNumberAtLeast((frames + 99) / 100); }

namespace {
constexpr const char* kDescription =
    "Zotlings batch: many seeded worlds, each a headless run of the program, on every core.\n"
    "Writes runs.csv (a row a run), population.csv (every run's population every K\n"
    "frames) and report.svg into the results folder, and keeps every finished run there:\n"
    "the same command again goes on where an interrupted batch stopped.";

// The help's layout, and its lines after the options.
void LayOutBatchHelp(CommandLine& line) {
  line.LayOutHelp(
      ExitCodesHelp(kBatchExitCodes, " (the finished runs are kept)") +
      "Elsewhere: --print-commands gives one command line a run, for GNU parallel over ssh;\n"
      "--slurm FILE writes a Slurm job array's script; --collect DIR... --out DIR merges\n"
      "results folders. The README's \"Beyond one machine\" has both recipes.");
}

// The options as the command line gives them, before they are read into BatchOptions, and
// the options whose presence counts.
struct GivenOptions {
  std::string mode;
  std::string seeds;
  std::string keys;
  // Holds the default until --jobs overwrites it; ParseBatchOptions copies it into options.jobs
  // after parsing.
  unsigned jobs = UsableCores();
  RuleOptions rules;
  // Kept as text so that TakeSlurmOptions can answer a bad value, such as that of a variable
  // sbatch did not set, with its own message.
  std::string slurmTask;
  std::vector<std::string> ruleFrom;  // each FRAME:NAME=V1,V2,...
  // These point into the CLI::App, which owns its options, so they are good only while the
  // CommandLine lives.
  CLI::Option* modeOption = nullptr;
  CLI::Option* seedsOption = nullptr;
  CLI::Option* framesOption = nullptr;
  CLI::Option* jobsOption = nullptr;
  CLI::Option* slurmOption = nullptr;
  CLI::Option* slurmTasksOption = nullptr;
  CLI::Option* slurmTaskOption = nullptr;
  // The options that --collect, which merges runs made elsewhere, excludes: those of the runs
  // to make, and of the other ways to make them.
  std::vector<CLI::Option*> notWithCollect;
};

// The runs: their worlds, their sampling, how many at once, and the results folder.
void AddRunOptions(CommandLine& line, BatchOptions& options, GivenOptions& given) {
  CLI::App& app = line.App();
  given.modeOption =
      app.add_option("--mode", given.mode, "The mode typed at the title: 1, 2 or 1,2")
          ->type_name("M");
  given.seedsOption =
      app.add_option("--seeds", given.seeds, "Seeds and ranges, as 1-1000,2024")->type_name("LIST");
  given.framesOption =
      line.AddFrames(options.frames, 1, kMostBatchFrames, "Main-loop frames of every run");
  auto* keysOption = line.AddKeys(given.keys, "A key script typed after the mode, in every run");
  auto* everyOption = app.add_option("--every", options.every,
                                     "population.csv: every K frames (default: about 100 a run)")
                          ->check(WholeNumberIn(1LL, 1'000'000'000LL))
                          ->type_name("K");
  // One value a --rule, unlike the program's, whose --rule takes the words after it too.
  auto* ruleOption = line.AddRule(given.rules.rules, "NAME=V[,V...]",
                                  "A rule of every run; with several values, each crossed\n"
                                  "with every seed and mode (again for another rule)")
                         ->allow_extra_args(false);
  auto* rulesOption =
      line.AddRulesFile(given.rules.file, "A rules file (TOML or JSON); a --rule overrides it");
  auto* ruleFromOption = app.add_option("--rule-from", given.ruleFrom,
                                        "The rule changes at frame FRAME to each value, a variant\n"
                                        "of the runs each, crossed with every seed, mode and sweep")
                             ->allow_extra_args(false)
                             ->type_name("FRAME:NAME=V[,V...]");
  auto* sweptOption = app.add_option("--swept", given.rules.swept,
                                     "These rules are swept even when given one value\n"
                                     "(as the lines of --print-commands give them)")
                          ->delimiter(',')
                          ->type_name("NAME,...");
  given.jobsOption = app.add_option("--jobs", given.jobs, "Runs at once (default: every core)")
                         ->check(WholeNumberIn(1u, 1024u))
                         ->type_name("N");
  app.add_option("--out", options.out, "The results folder")->required()->type_name("DIR");
  given.notWithCollect = {given.modeOption, given.seedsOption, given.framesOption,
                          keysOption,       everyOption,       ruleOption,
                          rulesOption,      sweptOption,       ruleFromOption};
}

// The batch's runs made elsewhere, or by another process: their command lines printed, runs
// made elsewhere merged, a Slurm job array's script and its tasks, the tables alone.
void AddElsewhereOptions(CLI::App& app, BatchOptions& options, GivenOptions& given) {
  auto* printOption = app.add_flag("--print-commands", options.printCommands,
                                   "Print one command line a run instead of running them");
  auto* printMissingOption = app.add_flag("--print-missing", options.printMissing,
                                          "The same for the runs not finished in --out only")
                                 ->excludes(printOption);
  auto* collectOption = app.add_option("--collect", options.collect,
                                       "Merge the runs of these results folders into --out")
                            ->type_name("DIR...");
  given.slurmOption =
      app.add_option("--slurm", options.slurmScript,
                     "Write a Slurm job array's sbatch script for the batch instead")
          ->type_name("FILE");
  given.slurmTasksOption =
      app.add_option("--slurm-tasks", options.slurmTasks,
                     "The array's tasks (default: one a 10 runs, at most 1000)")
          ->check(WholeNumberIn(1u, 1'000'000u))
          ->type_name("N");
  auto* slurmAtOnceOption = app.add_option("--slurm-at-once", options.slurmAtOnce,
                                           "At most N tasks of the array running at once")
                                ->check(WholeNumberIn(1u, 1'000'000u))
                                ->needs(given.slurmOption)
                                ->type_name("N");
  // A task needs the array's size as well as its own number, as its share is every Nth run: task 2
  // of 5 takes runs 2, 7, 12 and so on.
  given.slurmTaskOption = app.add_option("--slurm-task", given.slurmTask,
                                         "Run only task I of --slurm-tasks N: runs I, I+N, I+2N...")
                              ->needs(given.slurmTasksOption)
                              ->excludes(given.slurmOption)
                              ->type_name("I");
  auto* tablesOnlyOption =
      app.add_flag("--tables-only", options.tablesOnly,
                   "Run nothing: tables of the finished runs, the missing named")
          ->excludes(given.slurmOption)
          ->excludes(given.slurmTaskOption);
  // Each of these options is a different thing to do instead of running the batch, so the two
  // printing flags refuse all three.
  for (CLI::Option* elsewhere : {given.slurmOption, given.slurmTaskOption, tablesOnlyOption}) {
    printOption->excludes(elsewhere);
    printMissingOption->excludes(elsewhere);
  }
  // Appended before the loop below, so that --collect refuses these options along with those from
  // AddRunOptions. An option added later that has no meaning for a merge belongs in one of the two
  // lists.
  given.notWithCollect.insert(
      given.notWithCollect.end(),
      {printOption, printMissingOption, given.slurmOption, given.slurmTasksOption,
       slurmAtOnceOption, given.slurmTaskOption, tablesOnlyOption});
  for (CLI::Option* runOption : given.notWithCollect) collectOption->excludes(runOption);
}

// The runs' modes, seeds, rules, keys and sampling into options; the exit code of a fault.
std::optional<int> TakeRuns(const CommandLine& line, const GivenOptions& given,
                            BatchOptions& options) {
  for (const CLI::Option* wanted : {given.modeOption, given.seedsOption, given.framesOption}) {
    if (!*wanted) return line.RefuseAndPointToHelp(wanted->get_name() + " is required");
  }
  if (given.mode == "1" || given.mode == "2") {
    options.modes = {given.mode[0] - '0'};
  } else if (given.mode == "1,2" || given.mode == "2,1") {
    options.modes = {1, 2};
  } else {
    return line.RefuseAndPointToHelp("--mode: '" + given.mode + "' is not 1, 2 or 1,2");
  }
  std::string error;
  auto seeds = ParseSeedList(given.seeds, error);
  if (!seeds) return line.RefuseAndPointToHelp("--seeds: " + error);
  options.seeds = std::move(*seeds);
  // The rules' faults, which a script run by sbatch meets too: one line, as the program's.
  if (const std::string problem = TakeRules(given.rules, options); !problem.empty()) {
    return line.Refuse(problem);
  }
  if (const std::string problem = TakeRuleChange(given.ruleFrom, options); !problem.empty()) {
    return line.Refuse("--rule-from: " + problem);
  }
  if (BatchRunCount(options) > kMaxBatchRuns) {
    return line.RefuseAndPointToHelp("more than " + std::to_string(kMaxBatchRuns) + " runs");
  }
  const auto script = ReadKeysOption(given.keys, error);
  if (!script) return line.RefuseAndPointToHelp(error);
  if (const std::string problem = VariedRuleTheKeysChange(*script, options); !problem.empty()) {
    return line.Refuse("--keys: " + problem);
  }
  options.keys = given.keys;
  if (options.every == 0) options.every = DefaultSampleStep(options.frames);
  return std::nullopt;
}

// A Slurm job array's tasks, checked against the runs once they are known: a task's number,
// the default count of tasks, and one core a task unless --jobs says otherwise. The faults,
// which a script run by sbatch meets too, in one line.
std::optional<int> TakeSlurmOptions(const CommandLine& line, const GivenOptions& given,
                                    BatchOptions& options) {
  const bool slurm = given.slurmOption->count() > 0;
  const bool tasksGiven = given.slurmTasksOption->count() > 0;
  const bool taskGiven = given.slurmTaskOption->count() > 0;
  const std::size_t runs = BatchRunCount(options);
  if (slurm && !tasksGiven) {
    // Rounds up, so that the last runs get a task too: at 10 runs a task, 95 runs make 10 tasks.
    // The clamp keeps at least one task and caps the default, beyond which each task takes more
    // runs.
    options.slurmTasks = static_cast<unsigned>(std::clamp<std::size_t>(
        (runs + kRunsPerSlurmTask - 1) / kRunsPerSlurmTask, 1, kMostDefaultSlurmTasks));
  }
  if (tasksGiven && !slurm && !taskGiven) {
    return line.Refuse("--slurm-tasks goes with --slurm or --slurm-task");
  }
  // With more tasks than runs, the highest task numbers would have nothing to do.
  if (tasksGiven && options.slurmTasks > runs) {
    return line.Refuse("--slurm-tasks: " + std::to_string(options.slurmTasks) + " tasks for " +
                       std::to_string(runs) + (runs == 1 ? " run" : " runs"));
  }
  if (slurm && given.jobsOption->count() == 0) options.jobs = 1;
  if (taskGiven) {
    const std::string& task = given.slurmTask;
    options.slurmTask = WholeNumber<unsigned>(task, 1'000'000u);
    if (!options.slurmTask) {
      return line.Refuse("--slurm-task: '" + task +
                         "' is not a task number (sbatch sets SLURM_ARRAY_TASK_ID for the "
                         "script's tasks)");
    }
    // Tasks count from 0, so of 5 tasks the last is 4. The subtraction below cannot wrap, as
    // --slurm-task needs --slurm-tasks, whose check starts at 1.
    if (*options.slurmTask >= options.slurmTasks) {
      return line.Refuse("--slurm-task: task " + task + " is not one of the " +
                         std::to_string(options.slurmTasks) + " tasks, 0 to " +
                         std::to_string(options.slurmTasks - 1));
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<int> ParseBatchOptions(int argc, const char* const* argv, BatchOptions& options) {
  CommandLine line(kDescription, "zotlings batch");
  LayOutBatchHelp(line);
  GivenOptions given;
  AddRunOptions(line, options, given);
  AddElsewhereOptions(line.App(), options, given);
  if (const auto code = line.Parse(argc, argv)) return code;
  // Must come before TakeSlurmOptions, which may lower the number to 1.
  options.jobs = given.jobs;
  // --print-missing is a kind of printing: RunBatch tests only printCommands, and PrintCommands
  // then looks at printMissing to leave out the finished runs.
  options.printCommands |= options.printMissing;
  // A merge takes its settings from the folders it reads, so the modes, seeds and rules stay
  // unread.
  if (!options.collect.empty()) return std::nullopt;
  if (const auto code = TakeRuns(line, given, options)) return code;
  return TakeSlurmOptions(line, given, options);
}

}  // namespace zot
