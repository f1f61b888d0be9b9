#include "port/text/exit_codes.h"

#include <gtest/gtest.h>

namespace zot::testing {
namespace {

// The paragraphs of the two --help texts, made from the tables of codes.
TEST(ExitCodesTest, TheHelpListsEachCommandsCodesInLinesOfAtMost84Columns) {
  EXPECT_EQ(ExitCodesHelp(kProgramExitCodes),
            "Exit codes: 0 normal end, 1 graphics start failed or no window, 2 bad command line,\n"
            "3 an output file could not be written, 203 out of memory, 130 Ctrl+C, 143 SIGTERM.\n");
  EXPECT_EQ(ExitCodesHelp(kBatchExitCodes, " (the finished runs are kept)"),
            "Exit codes: 0 every run finished, 2 bad command line, 3 a results file could not be\n"
            "written, 4 some runs failed or are missing (each is named; the rest were finished),\n"
            "130 Ctrl+C, 143 SIGTERM (the finished runs are kept).\n");
}

}  // namespace
}  // namespace zot::testing
