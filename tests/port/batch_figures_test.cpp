/*
 * Checks how seed lists are read and how per-frame statistics become a batch's results.
 * SummarizeRun turns the statistics text of one run into a RunResult, which then goes to JSON and
 * back and into a row of runs.csv; the tests follow that path with text written by hand and with
 * text from RunStatistics itself. Both outputs are compared letter by letter, so a change of key
 * order, spacing or rounding fails here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "port/batch/batch_options.h"
#include "port/batch/batch_tables.h"
#include "port/batch/run_result.h"
#include "port/outputs/json_text.h"
#include "port/outputs/run_statistics.h"
#include "tests/gfx/temp_folder.h"

namespace zot::testing {
namespace {

// The run's row in runs.csv.
std::string RowOf(const RunResult& run) {
  // RunsCsv without runs gives the header alone, so its length is where the row starts.
  return RunsCsv({run}, {}).substr(RunsCsv({}, {}).size());
}

TEST(SeedListTest, ListsAndRangesComeOutAscendingAndOnce) {
  struct Case {
    const char* text;
    std::vector<std::uint32_t> seeds;
    const char* back;
  };
  // In 5-7,6,1 the 6 already lies in the range and is dropped, and neighbours are joined again on
  // the way back. The third list reaches the largest 32-bit seed, where a 32-bit counter going one
  // further would wrap to 0.
  for (const Case& c :
       {Case{"7", {7}, "7"}, Case{"5-7,6,1", {1, 5, 6, 7}, "1,5-7"},
        Case{"4294967294-4294967295,0", {0, 4294967294u, 4294967295u}, "0,4294967294-4294967295"},
        Case{"3-3", {3}, "3"}}) {
    std::string error;
    const auto seeds = ParseSeedList(c.text, error);
    ASSERT_TRUE(seeds) << c.text << ": " << error;
    EXPECT_EQ(*seeds, c.seeds) << c.text;
    EXPECT_EQ(SeedListText(*seeds), c.back);
  }
  for (const char* bad : {"", ",", "1,", "-3", "3-", "1--2", " 1", "1-2-3", "+4", "0x10"}) {
    // A fresh string for each list, so that an earlier message cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(ParseSeedList(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(RunSummaryTest, FiguresOfAStatsFile) {
  const std::string header =
      "frame,population,food,births,deaths_hunger,deaths_age,deaths_fight,deaths_field,"
      "watched_age,watched_satiety\n";
  // Births add up to 3 + 1 = 4 and hunger deaths to 1 + 4 = 5. The peak of 9 stands in frames 2
  // and 3, and the first counts; the extinction is frame 4, the first with population 0.
  const std::string stats = header +
                            "1,6,100,0,0,0,0,0,199,9\n"
                            "2,9,90,3,0,0,0,0,198,8\n"
                            "3,9,80,1,1,0,0,0,197,7\n"
                            "4,0,85,0,4,3,1,1,,\n"
                            "5,0,95,0,0,0,0,0,,\n";
  std::string error;
  const auto run = SummarizeRun(stats, {2, 77, {}}, {5, "", 2, {}, {}}, error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->framesRun, 5);
  EXPECT_EQ(run->extinctFrame, 4);
  EXPECT_EQ(run->peak, 9);
  EXPECT_EQ(run->peakFrame, 2);
  EXPECT_EQ(run->finalPopulation, 0);
  EXPECT_EQ(run->finalFood, 95);
  EXPECT_EQ(run->births, 4);
  EXPECT_EQ(run->deathsHunger, 5);
  EXPECT_EQ(run->deathsAge + run->deathsFight + run->deathsField, 5);
  using Sample = std::pair<long long, long>;
  // With a sample every 2 frames, frame 1 is kept as well as 2 and 4, while the last frame, 5,
  // gets no sample.
  EXPECT_EQ(run->population, (std::vector<Sample>{{1, 6}, {2, 9}, {4, 0}}));

  std::string back;
  const auto again = RunResultFromJson(nlohmann::json::parse(RunResultJson(*run).dump()), back);
  ASSERT_TRUE(again) << back;
  EXPECT_EQ(RunResultJson(*again), RunResultJson(*run));

  // Refused are an empty text, a header short of columns, rows that begin at frame 2, a row cut
  // short and a figure that is no number.
  for (const std::string& bad :
       {std::string(), std::string("frame,population\n1,6\n"), header + "2,6,100,0,0,0,0,0,,\n",
        header + "1,6,100\n", header + "1,6,100,0,0,0,0,x,,\n"}) {
    EXPECT_FALSE(SummarizeRun(bad, {1, 1, {}}, {5, "", 1, {}, {}}, error)) << bad;
  }
}

TEST(RunSummaryTest, ReadsBackTheStatisticsWritten) {
  const TempFolder folder;
  const std::string path = (folder.path() / "stats.csv").string();
  std::string error;
  RunStatistics statistics(path, "");
  ASSERT_TRUE(statistics.Start(error)) << error;
  const FrameFigures frames[] = {{3, 50, 0, 0, 0, 0, 0, 10, 20},
                                 {4, 40, 5, 1, 0, 2, 0, 9, 19},
                                 {0, 45, 0, 1, 1, 1, 4, std::nullopt, std::nullopt},
                                 {0, 47, 0, 0, 0, 0, 0, std::nullopt, std::nullopt}};
  for (int frame = 1; frame <= 4; ++frame) statistics.FrameEnded(frame, &frames[frame - 1]);
  ASSERT_TRUE(statistics.Finish(error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::string stats((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  const auto run = SummarizeRun(stats, {1, 5, {}}, {4, "", 1, {}, {}}, error);
  ASSERT_TRUE(run) << error;
  // seed, mode, frames, extinct_frame, peak_population, peak_frame, final_population, births,
  // deaths_hunger, deaths_age, deaths_fight, deaths_field, final_food, seconds
  EXPECT_EQ(RowOf(*run), "5,1,4,3,4,2,0,5,2,1,3,4,47,,,,0.000\n");
  using Sample = std::pair<long long, long>;
  EXPECT_EQ(run->population, (std::vector<Sample>{{1, 3}, {2, 4}, {3, 0}, {4, 0}}));
}

// A run's file and its row as batches have always written them, so that the results
// folders of earlier batches can still be resumed and collected.
TEST(RunTablesTest, RunFileAndRowKeepTheirLayout) {
  const std::string file =
      "{\"mode\": 2, \"seed\": 1, \"settings\": {\"frames\": 300, \"keys\": \"x\", "
      "\"every\": 100}, \"frames\": 300, \"extinct_frame\": 240, \"peak_population\": 7, "
      "\"peak_frame\": 51, \"final_population\": 0, \"births\": 2, \"deaths_hunger\": 4, "
      "\"deaths_age\": 4, \"deaths_fight\": 0, \"deaths_field\": 1, \"final_food\": 1673, "
      "\"seconds\": 0.0663, \"population\": [[1, 5], [100, 4], [200, 1], [300, 0]]}";
  std::string error;
  auto run = RunResultFromJson(nlohmann::json::parse(file), error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(JsonText(RunResultJson(*run)), file);
  // The 0.0663 seconds are rounded to 0.066 in the row, while the JSON keeps its digits.
  EXPECT_EQ(RunsCsv({*run}, {}),
            "seed,mode,frames,extinct_frame,peak_population,peak_frame,final_population,births,"
            "deaths_hunger,deaths_age,deaths_fight,deaths_field,final_food,generation_depth,lines_"
            "alive,line_won,seconds\n"
            "1,2,300,240,7,51,0,2,4,4,0,1,1673,,,,0.066\n");

  run->extinctFrame.reset();
  EXPECT_NE(JsonText(RunResultJson(*run)).find("\"extinct_frame\": null, "), std::string::npos);
  EXPECT_EQ(RowOf(*run), "1,2,300,,7,51,0,2,4,4,0,1,1673,,,,0.066\n");
  const auto again = RunResultFromJson(nlohmann::json::parse(JsonText(RunResultJson(*run))), error);
  ASSERT_TRUE(again) << error;
  EXPECT_FALSE(again->extinctFrame);

  // A null extinct_frame was accepted above, but its key has to be there. Parsing the text afresh
  // leaves out just one key at a time.
  for (const char* missing : {"mode", "peak_frame", "extinct_frame", "seconds", "population"}) {
    nlohmann::json json = nlohmann::json::parse(file);
    json.erase(missing);
    EXPECT_FALSE(RunResultFromJson(json, error)) << missing;
  }
}

}  // namespace
}  // namespace zot::testing
