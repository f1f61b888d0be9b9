#pragma once
// The exit codes of the program and of zotlings batch, and the words each command's --help
// gives them: one table a command, made of the same constants the code returns.
#include <csignal>
#include <span>
#include <string>
#include <string_view>

namespace zot {

constexpr int kExitOk = 0;
constexpr int kExitGraphicsFailure = 1;  // the program's; also: no window could be opened
constexpr int kExitUsage = 2;            // a bad command line
constexpr int kExitOutputFailure = 3;    // an output file could not be written
constexpr int kExitRunsFailed = 4;       // the batch's: some runs failed or are missing
constexpr int kExitHeapFailure = 203;    // the program's runtime error of a heap block
// Stopped by a signal: 128 and its number, as a shell gives it.
constexpr int ExitCodeAfterSignal(int signal) { return 128 + signal; }

struct ExitCodeMeaning {
  int code;
  std::string_view meaning;
};

inline constexpr ExitCodeMeaning kProgramExitCodes[] = {
    {kExitOk, "normal end"},
    {kExitGraphicsFailure, "graphics start failed or no window"},
    {kExitUsage, "bad command line"},
    {kExitOutputFailure, "an output file could not be written"},
    {kExitHeapFailure, "out of memory"},
    {ExitCodeAfterSignal(SIGINT), "Ctrl+C"},
    {ExitCodeAfterSignal(SIGTERM), "SIGTERM"},
};

inline constexpr ExitCodeMeaning kBatchExitCodes[] = {
    {kExitOk, "every run finished"},
    {kExitUsage, "bad command line"},
    {kExitOutputFailure, "a results file could not be written"},
    {kExitRunsFailed, "some runs failed or are missing (each is named; the rest were finished)"},
    {ExitCodeAfterSignal(SIGINT), "Ctrl+C"},
    {ExitCodeAfterSignal(SIGTERM), "SIGTERM"},
};

// The help's paragraph of the codes: "Exit codes: 0 normal end, 1 ...", then note, then a
// full stop, in lines of at most kExitCodesHelpWidth columns, each ending in a newline.
constexpr std::size_t kExitCodesHelpWidth = 84;
std::string ExitCodesHelp(std::span<const ExitCodeMeaning> codes, std::string_view note = "");

}  // namespace zot
