#include "port/batch/batch_progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace zot {
namespace {

using namespace std::chrono_literals;

// Ends runs at the seconds given, on a clock the test moves, and returns what a log got.
std::string LogOfRunsEndingAt(std::size_t total, const std::vector<int>& seconds) {
  BatchProgress::Clock::time_point now{};
  std::ostringstream log;
  // The clock holds now by reference, so now has to be moved before RunEnded for the run to end at
  // that second.
  BatchProgress progress(total, false, log, [&] { return now; });
  for (int second : seconds) {
    now = BatchProgress::Clock::time_point{} + std::chrono::seconds(second);
    progress.RunEnded(false);
  }
  progress.Finish();
  return log.str();
}

TEST(BatchProgressTest, ALogGetsTheFirstRunAtOnceThenALineEveryFiveSecondsAtMost) {
  struct Case {
    std::vector<int> endSeconds;
    std::string log;
  };
  // Time left is the time so far per finished run, times the runs to go: at 2 s with 1 of 5 done,
  // 2 * 4 = 8; at 7 s with 3 done, 7 / 3 * 2 rounds to 5. A run ending less than 5 s after the
  // last line gets none, even the final one, as at 4 s in the second case.
  const Case cases[] = {
      {{0}, "1/1 runs, 0 failed\n"},
      // Runs ending together: the first only.
      {{0, 0, 1, 4}, "1/4 runs, 0 failed, 0:00 left\n"},
      {{2, 3, 7, 8, 12},
       "1/5 runs, 0 failed, 0:08 left\n3/5 runs, 0 failed, 0:05 left\n"
       "5/5 runs, 0 failed\n"},
      // A run that takes longer than the wait: each has its line.
      {{10, 20}, "1/2 runs, 0 failed, 0:10 left\n2/2 runs, 0 failed\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogOfRunsEndingAt(c.endSeconds.size(), c.endSeconds), c.log)
        << c.endSeconds.size() << " runs";
  }
}

// The batch redraws after every look at its runs, its runs' ends among them: each state is
// drawn once, and again only when its time left changed or a message took its line.
TEST(BatchProgressTest, ATerminalGetsEachStateOfTheBarOnce) {
  BatchProgress::Clock::time_point now{};
  std::ostringstream terminal;
  BatchProgress progress(4, true, terminal, [&] { return now; });
  progress.RunEnded(false);
  progress.Redraw();
  progress.Redraw();
  now += 10s;  // the time left grows
  progress.Redraw();
  progress.RunEnded(true);
  progress.Redraw();
  progress.Say("zotlings batch: seed 2 failed");
  progress.Redraw();
  progress.RunEnded(false);
  progress.RunEnded(false);
  progress.Redraw();
  progress.Finish();
  EXPECT_EQ(terminal.str(),
            "\r\033[K[#######.......................] 1/4 runs, 0 failed, 0:00 left"
            "\r\033[K[#######.......................] 1/4 runs, 0 failed, 0:30 left"
            "\r\033[K[###############...............] 2/4 runs, 1 failed, 0:10 left"
            "\r\033[Kzotlings batch: seed 2 failed\n"
            "\r\033[K[###############...............] 2/4 runs, 1 failed, 0:10 left"
            "\r\033[K[######################........] 3/4 runs, 1 failed, 0:03 left"
            "\r\033[K[##############################] 4/4 runs, 1 failed\n");
}

TEST(BatchSummaryTest, NamesTheRunsMadeThereAndFailedTheFolderAndTheReport) {
  struct Case {
    std::size_t made, alreadyThere, failed;
    std::optional<std::string> report;
    std::string text;
  };
  const Case cases[] = {
      {8, 0, 0, "out/report.svg",
       "zotlings batch: 8 runs made, 0 already there, 0 failed, in out; the report is "
       "out/report.svg"},
      {1, 4, 1, "out/report.svg",
       "zotlings batch: 1 run made, 4 already there, 1 failed, in out; the report is "
       "out/report.svg"},
      {0, 5, 0, "out/report.svg",
       "zotlings batch: 0 runs made, 5 already there, 0 failed, in out; the report is "
       "out/report.svg"},
      // A Slurm task's share: the array's last job writes the report.
      {3, 0, 0, std::nullopt, "zotlings batch: 3 runs made, 0 already there, 0 failed, in out"},
  };
  for (const Case& c : cases) {
    // Only a count of 1 made takes the singular, and without a report the text stops after the
    // folder.
    EXPECT_EQ(BatchSummaryText(c.made, c.alreadyThere, c.failed, "out", c.report), c.text);
  }
}

}  // namespace
}  // namespace zot
