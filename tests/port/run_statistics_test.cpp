#include "port/outputs/run_statistics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/gfx/temp_folder.h"

namespace zot::testing {
namespace {

std::vector<long long> FramesOfRows(const std::string& path) {
  std::ifstream csv(path);
  std::string line;
  std::getline(csv, line);  // the header
  std::vector<long long> frames;
  while (std::getline(csv, line)) frames.push_back(std::stoll(line.substr(0, line.find(','))));
  return frames;
}

// Dropping the frames after one (a new branch cut there) cuts the file back to that frame's
// row, whether it lies before the first of the row ends kept, after one, or is none (frame
// 0), and the rows of the frames played anew follow it: one row a frame of the last branch.
TEST(RunStatisticsTest, DroppingFramesCutsTheRowsAfterThem) {
  struct Case {
    long long playedTo;
    long long cutAt;
    long long playedOnTo;
  };
  for (const Case& c : {Case{3000, 2500, 2600}, Case{3000, 1000, 1100}, Case{5000, 2048, 2049},
                        Case{100, 0, 10}, Case{100, 100, 150}}) {
    TempFolder folder;
    const std::string path = (folder.path() / "stats.csv").string();
    RunStatistics statistics(path, "");
    std::string error;
    ASSERT_TRUE(statistics.Start(error)) << error;
    const FrameFigures figures{3, 40, 0, 0, 0, 0, 0, 9, 1};
    for (long long frame = 1; frame <= c.playedTo; ++frame) statistics.FrameEnded(frame, &figures);
    statistics.DropFramesAfter(c.cutAt);
    for (long long frame = c.cutAt + 1; frame <= c.playedOnTo; ++frame) {
      statistics.FrameEnded(frame, &figures);
    }
    ASSERT_TRUE(statistics.Finish(error)) << error;
    const std::vector<long long> frames = FramesOfRows(path);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.playedOnTo)) << c.cutAt;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      ASSERT_EQ(frames[i], static_cast<long long>(i) + 1) << c.cutAt;
    }
  }
}

}  // namespace
}  // namespace zot::testing
