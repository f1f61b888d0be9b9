#include "port/batch/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>

#include "port/batch/batch_options.h"
#include "port/batch/batch_progress.h"
#include "port/batch/batch_runs.h"
#include "port/batch/results_folder.h"
#include "port/batch/run_launcher.h"
#include "port/batch/run_outputs.h"
#include "port/batch/shell_word.h"
#include "port/batch/slurm_script.h"
#include "port/outputs/output_files.h"
#include "port/text/input_file.h"

namespace zot {

namespace {
// The runs of folder made with these settings; the others are named and left out.
std::vector<RunResult> RunsWith(const ResultsFolder& folder, const BatchSettings& settings) {
  std::vector<std::string> problems;
  std::vector<RunResult> runs;
  for (RunResult& run : folder.Runs(problems)) {
    if (run.settings == settings) {
      runs.push_back(std::move(run));
    } else {
      problems.push_back(folder.RunFile(run.Key()) + ": made with other settings");
    }
  }
  for (const std::string& problem : problems) {
    std::cerr << "zotlings batch: left out " << problem << "\n";
  }
  return runs;
}

// Makes the results folder ready for runs of these settings; the exit code of its fault,
// said on standard error, or nothing when it is ready.
std::optional<int> PrepareFolder(const ResultsFolder& folder, const BatchSettings& settings) {
  std::string error;
  const ResultsFolder::Readiness readiness = folder.Prepare(settings, error);
  if (readiness == ResultsFolder::Readiness::Ready) return std::nullopt;
  std::cerr << "zotlings batch: " << error << "\n";
  return readiness == ResultsFolder::Readiness::Refused ? kExitUsage : kExitOutputFailure;
}

// The batch's own files and its Slurm script, once the folder is made: the exit code of one
// that cannot be written, or of two on one file, said on standard error, before any run.
std::optional<int> CheckOwnFiles(const ResultsFolder& folder, const std::string& slurmScript) {
  std::vector<NamedOutput> outputs;
  for (const std::string& file : folder.OwnFiles()) outputs.push_back({"the batch's", file});
  outputs.push_back({"--slurm", slurmScript});
  const auto problem = OutputsProblem(outputs);
  if (!problem) return std::nullopt;
  std::cerr << "zotlings batch: " << *problem << "\n";
  return kExitUsage;
}

int WriteTables(const ResultsFolder& folder, const BatchSettings& settings) {
  std::string error;
  if (!folder.WriteTables(settings, RunsWith(folder, settings), error)) {
    std::cerr << "zotlings batch: " << error << "\n";
    return kExitOutputFailure;
  }
  return kExitOk;
}

void SayAlreadyFinished(std::size_t finished, const std::string& out) {
  if (finished > 0) {
    std::cerr << "zotlings batch: " << finished << " runs already finished in " << out << "\n";
  }
}

// A word of the printed commands that their lines cannot hold, named; empty when none is.
// GNU parallel reads a command a line and has it run by whatever shell the host gives, and
// POSIX quoting keeps a control character only by breaking the line in two.
std::string WordThatBreaksTheLine(const char* program, const BatchOptions& options) {
  struct Word {
    const char* what;
    std::string text;
    const char* instead;
  };
  const Word words[] = {
      {"the program's path", program, ""},
      {"the results folder", options.out, ""},
      {"the key script", options.keys, ": spaces between its tokens, code:N for a key"}};
  for (const Word& word : words) {
    if (HasControlCharacter(word.text)) {
      return std::string(word.what) + " '" + OneLineText(word.text) +
             "' has a control character, which a command line cannot hold on its one line" +
             word.instead;
    }
  }
  return {};
}

int PrintCommands(const char* program, const BatchOptions& options) {
  if (const std::string fault = WordThatBreaksTheLine(program, options); !fault.empty()) {
    std::cerr << "zotlings batch: "
              << (options.printMissing ? "--print-missing: " : "--print-commands: ") << fault
              << "\n";
    return kExitUsage;
  }
  // --print-missing: only the runs not yet finished in the results folder, made here for
  // their results to come back to.
  const ResultsFolder folder(options.out);
  const BatchSettings settings = SettingsOf(options);
  if (options.printMissing) {
    if (const auto code = PrepareFolder(folder, settings)) return *code;
  }
  std::string swept;
  for (const RuleSweep& sweep : options.sweeps) {
    swept += (swept.empty() ? " --swept " : ",") + std::string(sweep.name);
  }
  std::size_t finished = 0;
  int fault = 0;  // of standard output, as the writers of files keep it (output_files.h)
  for (const RunKey& run : BatchRuns(options)) {
    if (options.printMissing && folder.Finished(run, settings)) {
      ++finished;
      continue;
    }
    std::string line = ShellWord(program) + " batch --mode " + std::to_string(run.mode) +
                       " --seeds " + std::to_string(run.seed) + " --frames " +
                       std::to_string(options.frames) + " --every " + std::to_string(options.every);
    if (!options.keys.empty()) line += " --keys " + ShellWord(options.keys);
    for (const std::string& word :
         RuleArguments(options.rules, run.variant, RuleChangeOfRun(options, run))) {
      line += " " + ShellWord(word);
    }
    line += swept + " --jobs 1 --out " + ShellWord(options.out);
    errno = 0;
    if (!(std::cout << line << "\n") && fault == 0) fault = WriteFault();
  }
  SayAlreadyFinished(finished, options.out);
  errno = 0;
  if (!std::cout.flush() && fault == 0) fault = WriteFault();
  if (fault != 0) {
    std::cerr << "zotlings batch: cannot write the commands"
              << (fault != kFaultUntold ? std::string(": ") + std::strerror(fault) : std::string())
              << "\n";
    return kExitOutputFailure;
  }
  return kExitOk;
}

int Collect(const BatchOptions& options) {
  std::optional<BatchSettings> settings;
  std::map<RunKey, RunResult, decltype(&RunBefore)> merged(&RunBefore);
  for (const std::string& path : options.collect) {
    const ResultsFolder from(path);
    std::string error;
    const auto held = from.Settings(error);
    if (!held) {
      std::cerr << "zotlings batch: --collect: " << error << "\n";
      return kExitUsage;
    }
    if (settings && !(*settings == *held)) {
      std::cerr << "zotlings batch: --collect: " << path
                << " holds runs made with other settings than " << options.collect.front() << "\n";
      return kExitUsage;
    }
    settings = held;
    for (RunResult& run : RunsWith(from, *held)) {
      merged.try_emplace(run.Key(), std::move(run));
    }
  }
  const ResultsFolder out(options.out);
  if (const auto code = PrepareFolder(out, *settings)) return *code;
  if (const auto code = CheckOwnFiles(out, "")) return *code;
  std::string error;
  for (auto& [key, run] : merged) {
    if (!out.Finished(key, *settings) && !out.Keep(run, error)) {
      std::cerr << "zotlings batch: " << error << "\n";
      return kExitOutputFailure;
    }
  }
  const int code = WriteTables(out, *settings);
  if (code == kExitOk) {
    std::cerr << "zotlings batch: " << merged.size() << " runs from " << options.collect.size()
              << (options.collect.size() == 1 ? " folder" : " folders") << " in " << options.out
              << "\n";
  }
  return code;
}

// --tables-only: the tables of the runs finished, and those of the batch still missing named.
int WriteTablesOfFinished(const ResultsFolder& folder, const BatchSettings& settings,
                          const std::vector<RunRequest>& missing, std::size_t runs) {
  const int code = WriteTables(folder, settings);
  if (code != kExitOk || missing.empty()) return code;
  std::cerr << "zotlings batch: " << MissingRunsText(missing, runs, folder.Path()) << "\n";
  return kExitRunsFailed;
}

// A file the batch's own runs wrote, or nothing when there is none.
std::string ReadWhole(const std::string& path) {
  ReadFault fault{};
  return ReadWholeFile(path, std::numeric_limits<std::uintmax_t>::max(), fault).value_or("");
}

std::string FirstLine(const std::string& text) {
  const std::string line = text.substr(0, text.find('\n'));
  return line.size() > 300 ? line.substr(0, 300) + "..." : line;
}

// A run's statistics and error log, once it is kept or is to be made again.
void RemoveWorkFiles(const ResultsFolder& folder, const RunRequest& run) {
  std::error_code ec;
  std::filesystem::remove(folder.WorkFile(run.key, ".csv"), ec);
  std::filesystem::remove(folder.WorkFile(run.key, ".lineage.csv"), ec);
  std::filesystem::remove(run.errorLog, ec);
}

// Keeps a run that ended well; otherwise says why it failed. False for a failed run.
bool TakeEndedRun(const RunEnd& end, const ResultsFolder& folder, const BatchSettings& settings,
                  BatchProgress& progress, std::string& writeError) {
  const RunRequest& run = end.request;
  const std::string stats = folder.WorkFile(run.key, ".csv");
  std::string problem;
  if (end.killedBySignal) {
    problem = "killed by signal " + std::to_string(*end.killedBySignal);
  } else if (end.exitCode != 0) {
    problem = "exit code " + std::to_string(end.exitCode);
  } else {
    auto result =
        SummarizeRunOutputs(ReadWhole(stats), ReadWhole(folder.WorkFile(run.key, ".lineage.csv")),
                            run.key, settings, end.seconds, problem);
    if (result) {
      if (folder.Keep(*result, writeError)) {
        RemoveWorkFiles(folder, run);
        progress.RunEnded(false);
        return true;
      }
      problem = writeError;
    } else {
      problem = "its figures: " + problem;
    }
  }
  std::string message = FirstLine(ReadWhole(run.errorLog));
  // A run that could not write its figures on a full disk may not have written its message
  // either.
  if (message.empty() && end.exitCode == kExitOutputFailure) message = "cannot write " + stats;
  progress.Say("zotlings batch: " + RunName(run.key) + " failed, " + problem +
               (message.empty() ? std::string() : ": " + message));
  progress.RunEnded(true);
  return false;
}
// The program's arguments for a run: headless, the run's seed, the key of its mode with the
// batch's keys after it, the frames, its figures into its work file, and its rules.
std::vector<std::string> RunArguments(const RunKey& run, const BatchOptions& options,
                                      const BatchSettings& settings, const ResultsFolder& folder) {
  const std::string keys =
      std::to_string(run.mode) + (options.keys.empty() ? "" : " " + options.keys);
  std::vector<std::string> arguments{"--headless",
                                     "--seed",
                                     std::to_string(run.seed),
                                     "--keys",
                                     keys,
                                     "--frames",
                                     std::to_string(options.frames),
                                     "--stats",
                                     folder.WorkFile(run, ".csv"),
                                     "--lineage",
                                     folder.WorkFile(run, ".lineage.csv")};
  const std::vector<std::string> rules =
      RuleArguments(settings.rules, run.variant, RuleChangeOfRun(options, run));
  arguments.insert(arguments.end(), rules.begin(), rules.end());
  return arguments;
}

// The runs of this process, the batch's or a Slurm task's share of them, that the folder does
// not hold finished yet; those it holds are counted in finished.
std::vector<RunRequest> RunsToMake(const BatchOptions& options, const BatchSettings& settings,
                                   const ResultsFolder& folder, std::size_t& finished) {
  std::vector<RunRequest> pending;
  std::size_t runIndex = 0;
  for (const RunKey& run : BatchRuns(options)) {
    if (!TaskHasRun(options, runIndex++)) continue;
    if (folder.Finished(run, settings)) {
      ++finished;
      continue;
    }
    pending.push_back(
        {run, RunArguments(run, options, settings, folder), folder.WorkFile(run, ".err")});
  }
  return pending;
}

// A run that a stop ended, by its own orderly exit or before it could catch the signal, is
// not a failure: the next batch does it again.
bool EndedByTheStop(const RunEnd& end, int stop) {
  return stop != 0 && (end.exitCode == ExitCodeAfterSignal(stop) || end.killedBySignal == stop);
}

// Makes the runs, options.jobs at once, keeping each that ends well, then writes the tables
// (a Slurm task leaves them to the array's last job); the batch's exit code.
int MakeRuns(const std::vector<RunRequest>& pending, std::size_t alreadyThere,
             const BatchOptions& options, const ResultsFolder& folder,
             const BatchSettings& settings) {
  BatchProgress progress(pending.size(), isatty(STDERR_FILENO) == 1, std::cerr);
  std::size_t made = 0;
  std::size_t failed = 0;
  bool writeFailed = false;
  {
    RunLauncher launcher;
    std::size_t next = 0;
    std::vector<RunEnd> ended;
    while (next < pending.size() || launcher.Running() > 0 || !ended.empty()) {
      // The runs that ended make room for the next ones first: the ended runs' files are
      // taken while the next ones play.
      while (launcher.StopSignal() == 0 && !writeFailed && next < pending.size() &&
             launcher.Running() < options.jobs) {
        std::string error;
        if (!launcher.Start(pending[next], error)) {
          progress.Say("zotlings batch: " + error);
          return kExitUsage;
        }
        ++next;
      }
      if (launcher.Running() == 0 && ended.empty()) break;
      for (const RunEnd& end : ended) {
        if (end.startError) {
          progress.Say("zotlings batch: " + *end.startError);
          return kExitUsage;
        }
        if (EndedByTheStop(end, launcher.StopSignal())) {
          RemoveWorkFiles(folder, end.request);
          continue;
        }
        std::string writeError;
        if (TakeEndedRun(end, folder, settings, progress, writeError)) {
          ++made;
        } else {
          ++failed;
          writeFailed |= !writeError.empty();
        }
      }
      ended.clear();
      progress.Redraw();
      using namespace std::chrono_literals;
      if (launcher.Running() > 0) {
        ended = launcher.Wait(progress.Terminal() ? std::optional(1000ms) : std::nullopt);
      }
    }
    progress.Finish();
    if (launcher.StopSignal() != 0) {
      if (!options.slurmTask) WriteTables(folder, settings);
      std::cerr << "zotlings batch: stopped; the finished runs are kept in " << options.out
                << ", and the same command goes on from there\n";
      return ExitCodeAfterSignal(launcher.StopSignal());
    }
  }
  const int code = options.slurmTask ? kExitOk : WriteTables(folder, settings);
  if (code != kExitOk || writeFailed) return kExitOutputFailure;
  if (failed > 0) {
    std::cerr << "zotlings batch: " << failed << " of " << pending.size() << " runs failed\n";
  }
  // A Slurm task leaves the report to the array's last job.
  std::cerr << BatchSummaryText(
                   made, alreadyThere, failed, options.out,
                   options.slurmTask ? std::nullopt : std::optional(folder.ReportFile()))
            << "\n";
  return failed > 0 ? kExitRunsFailed : kExitOk;
}
}  // namespace

int RunBatch(const char* program, int argc, const char* const* argv) {
  BatchOptions options;
  if (const auto code = ParseBatchOptions(argc, argv, options)) return *code;
  if (!options.collect.empty()) return Collect(options);
  if (options.printCommands) return PrintCommands(program, options);

  const BatchSettings settings = SettingsOf(options);
  const ResultsFolder folder(options.out);
  if (const auto code = PrepareFolder(folder, settings)) return *code;
  if (const auto code = CheckOwnFiles(folder, options.slurmScript)) return *code;
  if (!options.slurmScript.empty()) return WriteSlurmScript(argc, argv, options);
  std::size_t finishedBefore = 0;
  const std::vector<RunRequest> pending = RunsToMake(options, settings, folder, finishedBefore);
  SayAlreadyFinished(finishedBefore, options.out);
  if (options.tablesOnly) {
    return WriteTablesOfFinished(folder, settings, pending, BatchRunCount(options));
  }
  return MakeRuns(pending, finishedBefore, options, folder, settings);
}

}  // namespace zot
