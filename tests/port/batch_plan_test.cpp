#include "port/batch/batch_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/outputs/figures_csv.h"

namespace zot::testing {
namespace {

const std::vector<std::string> kRuns{"--mode", "1", "--seeds", "1", "--frames", "10"};

std::vector<std::string> With(std::vector<std::string> words) {
  words.insert(words.begin(), kRuns.begin(), kRuns.end());
  return words;
}

// A --stats text of frames frames, the population of frame f being populations(f).
template <typename Population>
std::string StatsCsv(long long frames, Population population) {
  std::string csv = FiguresCsvHeader() + "\n";
  for (long long frame = 1; frame <= frames; ++frame) {
    FrameFigures figures;
    figures.population = population(frame);
    figures.food = 100 + frame;
    csv += FiguresCsvRow(frame, figures) + "\n";
  }
  return csv;
}

TEST(BatchPlanTest, RefusesInTheCommandLinesWordsAndWritesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string fault;
  };
  for (const Case& c : {
           Case{{"--mode", "3", "--seeds", "1", "--frames", "10"},
                "--mode: '3' is not 1, 2 or 1,2"},
           Case{{"--mode", "1", "--seeds", "1.5", "--frames", "10"},
                "--seeds: '1.5' is not a seed (0 to 4294967295) or a range of them"},
           Case{{"--mode", "1", "--seeds", "1"}, "--frames is required"},
           Case{With({"--rule", "MealSatiety=70000"}), ""},  // the rule's own words, below
           Case{With({"--rule", "NoSuchRule=1"}), ""},
           Case{With({"--collect", "elsewhere"}), ""},
           Case{With({"--print-commands"}), "--print-commands prints the runs, it makes none"},
           Case{With({"--tables-only"}), "--tables-only makes no runs"},
           Case{With({"--keys", "wait:5"}), "--keys: the runs of this process type no keys"},
           Case{With({"--rule-from", "5:MealSatiety=35,60"}),
                "--rule-from: the runs of this process change no rule"},
           Case{With({"--help"}), "the arguments ask for no runs"},
       }) {
    SCOPED_TRACE(c.arguments.back());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    std::string error;
    EXPECT_FALSE(BatchPlan::Read(c.arguments, error));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // --help's text is CLI11's to print; everything else says nothing on standard output.
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (c.arguments.back() != "--help") {
      EXPECT_EQ(out, "");
    }
    if (!c.fault.empty()) {
      EXPECT_EQ(error, c.fault);
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(error.starts_with("zotlings")) << error;
  }
  std::string error;
  EXPECT_FALSE(BatchPlan::Read(With({"--rule", "NoSuchRule=1"}), error));
  EXPECT_NE(error.find("NoSuchRule"), std::string::npos) << error;
}

TEST(BatchPlanTest, EachRunsWorldHasTheFixedRulesAndItsSweptValues) {
  std::string error;
  const auto plan =
      BatchPlan::Read({"--mode", "1,2", "--seeds", "7,3", "--frames", "40", "--rule",
                       "MealSatiety=35,60", "--rule", "FoodColumns=300", "--jobs", "3"},
                      error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->Frames(), 40);
  EXPECT_EQ(plan->Jobs(), 3u);
  ASSERT_EQ(plan->Runs(), 8u);
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < plan->Runs(); ++i) {
    runs.push_back(RunName(plan->Run(i)) + " / " + SettingsText(plan->Rules(i)));
  }
  // By mode, then seed, then variant; the rules in the table's order.
  EXPECT_EQ(runs, (std::vector<std::string>{
                      "mode 1 seed 3 MealSatiety=35 / MealSatiety=35 FoodColumns=300",
                      "mode 1 seed 3 MealSatiety=60 / MealSatiety=60 FoodColumns=300",
                      "mode 1 seed 7 MealSatiety=35 / MealSatiety=35 FoodColumns=300",
                      "mode 1 seed 7 MealSatiety=60 / MealSatiety=60 FoodColumns=300",
                      "mode 2 seed 3 MealSatiety=35 / MealSatiety=35 FoodColumns=300",
                      "mode 2 seed 3 MealSatiety=60 / MealSatiety=60 FoodColumns=300",
                      "mode 2 seed 7 MealSatiety=35 / MealSatiety=35 FoodColumns=300",
                      "mode 2 seed 7 MealSatiety=60 / MealSatiety=60 FoodColumns=300",
                  }));
}

TEST(BatchPlanTest, RunsCsvHoldsTheRunsKeptInTheBatchsOrderOfRows) {
  std::string error;
  auto plan = BatchPlan::Read(
      {"--mode", "1", "--seeds", "1-2", "--frames", "3", "--rule", "MealSatiety=60,35"}, error);
  ASSERT_TRUE(plan) << error;
  ASSERT_EQ(plan->Runs(), 4u);
  const std::string lineage =
      "id,parent,world,born,died,cause,children\n"
      "1,,1,0,,,1\n"
      "2,1,1,2,,,0\n";
  // Kept last to first, one left out: the rows go by variant, then seed.
  for (std::size_t i : {3u, 2u, 0u}) {
    const long dying = static_cast<long>(i);  // run i dies out at frame 3 - i
    ASSERT_TRUE(plan->Keep(
        i, StatsCsv(3, [&](long long frame) { return frame + dying > 3 ? 0L : 5L * frame; }),
        i == 2 ? "" : lineage, 0.25, error))
        << error;
  }
  EXPECT_EQ(plan->RunsCsv(),
            "seed,mode,MealSatiety,frames,extinct_frame,peak_population,peak_frame,"
            "final_population,births,deaths_hunger,deaths_age,deaths_fight,deaths_field,"
            "final_food,generation_depth,lines_alive,line_won,seconds\n"
            "2,1,35,3,1,0,1,0,0,0,0,0,0,103,1,1,1,0.250\n"
            "1,1,60,3,,15,3,15,0,0,0,0,0,103,1,1,1,0.250\n"
            "2,1,60,3,2,5,1,0,0,0,0,0,0,103,,,,0.250\n");
  EXPECT_FALSE(plan->Keep(1, "frame,population\n", lineage, 0, error));
  EXPECT_EQ(error, "not a --stats file");
}

}  // namespace
}  // namespace zot::testing
