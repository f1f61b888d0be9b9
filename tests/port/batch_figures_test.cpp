#include <gtest/gtest.h>

#include <string>

#include "port/batch/batch_options.h"
#include "port/batch/run_result.h"

namespace zot::testing {
namespace {

TEST(SeedListTest, ListsAndRangesComeOutAscendingAndOnce) {
  struct Case {
    const char* text;
    std::vector<std::uint32_t> seeds;
    const char* back;
  };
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
    std::string error;
    EXPECT_FALSE(ParseSeedList(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(RunSummaryTest, FiguresOfAStatsFile) {
  const std::string header =
      "frame,population,food,births,deaths_hunger,deaths_age,deaths_fight,deaths_field,"
      "watched_age,watched_satiety\n";
  const std::string stats = header +
                            "1,6,100,0,0,0,0,0,199,9\n"
                            "2,9,90,3,0,0,0,0,198,8\n"
                            "3,9,80,1,1,0,0,0,197,7\n"
                            "4,0,85,0,4,3,1,1,,\n"
                            "5,0,95,0,0,0,0,0,,\n";
  std::string error;
  const auto run = SummarizeRun(stats, 2, 77, {5, "", 2}, error);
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
  EXPECT_EQ(run->population, (std::vector<Sample>{{1, 6}, {2, 9}, {4, 0}}));

  std::string back;
  const auto again = RunResultFromJson(nlohmann::json::parse(RunResultJson(*run).dump()), back);
  ASSERT_TRUE(again) << back;
  EXPECT_EQ(RunResultJson(*again), RunResultJson(*run));

  for (const std::string& bad :
       {std::string(), std::string("frame,population\n1,6\n"), header + "2,6,100,0,0,0,0,0,,\n",
        header + "1,6,100\n", header + "1,6,100,0,0,0,0,x,,\n"}) {
    EXPECT_FALSE(SummarizeRun(bad, 1, 1, {5, "", 1}, error)) << bad;
  }
}

}  // namespace
}  // namespace zot::testing
