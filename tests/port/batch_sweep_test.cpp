#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "port/batch/batch_options.h"
#include "port/batch/batch_runs.h"
#include "port/batch/batch_tables.h"
#include "port/batch/run_result.h"
#include "port/outputs/json_text.h"
#include "tests/gfx/temp_folder.h"

namespace zot::testing {
namespace {

// Puts a program name and a basic set of options in front of the words. The result is empty when
// the options were accepted.
std::optional<int> Parse(std::vector<std::string> words, BatchOptions& options) {
  words.insert(words.begin(),
               {"batch", "--mode", "1", "--seeds", "1", "--frames", "10", "--out", "unused"});
  // The pointers lead into the strings of words, so words must not change from here until the
  // parser returns.
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  return ParseBatchOptions(static_cast<int>(argv.size()), argv.data(), options);
}

std::string SweepsText(const std::vector<RuleSweep>& sweeps) {
  std::string text;
  for (const RuleSweep& sweep : sweeps) {
    text += (text.empty() ? "" : " ") + std::string(sweep.name) + "=";
    for (std::size_t i = 0; i < sweep.values.size(); ++i) {
      text += (i == 0 ? "" : ",") + std::to_string(sweep.values[i]);
    }
  }
  return text;
}

TEST(BatchRulesTest, FixedRulesAndSweepsFromTheFileAndTheCommandLine) {
  const TempFolder folder;
  const std::string file = (folder.path() / "rules.toml").string();
  std::ofstream(file) << "FoodColumns = 300\nMealSatiety = 50\nStarveAt = -70\n";
  struct Case {
    std::vector<std::string> words;
    const char* fixed;   // RulesText of the fixed rules
    const char* sweeps;  // each swept rule and its values, in the table's order
  };
  for (const Case& c : {
           Case{{}, "", ""},
           Case{{"--rules", file}, "StarveAt=-70 MealSatiety=50 FoodColumns=300", ""},
           // A command-line rule overrides the file's; one of several values is swept.
           Case{{"--rules", file, "--rule", "FoodColumns=640", "--rule", "StarveAt=-90,-60"},
                "MealSatiety=50 FoodColumns=640",
                "StarveAt=-90,-60"},
           Case{{"--rule", "FoodColumns=640,100", "--rule", "HungerPerPass=2,1"},
                "",
                "HungerPerPass=2,1 FoodColumns=640,100"},
           // --swept makes a rule of one value a sweep's, taking it from where it is given.
           Case{{"--rules", file, "--rule", "FoodColumns=100", "--swept", "FoodColumns,StarveAt"},
                "MealSatiety=50",
                "StarveAt=-70 FoodColumns=100"},
           Case{{"--swept", "MaxZotlings"}, "", "MaxZotlings=500"},
       }) {
    BatchOptions options;
    std::string words;
    for (const std::string& word : c.words) words += word + " ";
    ASSERT_EQ(Parse(c.words, options), std::nullopt) << words;
    EXPECT_EQ(RulesText(options.rules), c.fixed) << words;
    EXPECT_EQ(SweepsText(options.sweeps), c.sweeps) << words;
  }
}

TEST(BatchRunsTest, SweepsCrossEveryValueWithEverySeedAndMode) {
  BatchOptions options;
  options.modes = {1, 2};
  options.seeds = {3, 4};
  ApplyRuleSetting(options.rules, {"MealSatiety", 50});
  options.sweeps = {{"StarveAt", {-70, -90}}, {"FoodColumns", {640, 100}}};
  const std::vector<RunKey> runs = BatchRuns(options);
  // 2 modes times 2 seeds times 2 values of each of 2 rules. The last sweep changes fastest, then
  // the one before it, then the seed and then the mode, so the fifth run is the first with seed 4.
  ASSERT_EQ(runs.size(), 16u);
  std::vector<std::string> first;
  // The empty second argument leaves off the .json ending that the name otherwise has.
  for (std::size_t i = 0; i < 5; ++i) first.push_back(RunFileName(runs[i], ""));
  EXPECT_EQ(first, (std::vector<std::string>{"mode1-seed3-StarveAt=-70-FoodColumns=640",
                                             "mode1-seed3-StarveAt=-70-FoodColumns=100",
                                             "mode1-seed3-StarveAt=-90-FoodColumns=640",
                                             "mode1-seed3-StarveAt=-90-FoodColumns=100",
                                             "mode1-seed4-StarveAt=-70-FoodColumns=640"}));
  // Fixed and swept rules are merged into one order: the fixed MealSatiety stands between the two
  // swept ones.
  EXPECT_EQ(RuleArguments(options.rules, runs[1].variant),
            (std::vector<std::string>{"--rule", "StarveAt=-70", "--rule", "MealSatiety=50",
                                      "--rule", "FoodColumns=100"}));
  EXPECT_EQ(SettingsOf(options).sweeps, (std::vector<std::string_view>{"StarveAt", "FoodColumns"}));

  // With neither sweeps nor fixed rules, each key has an empty variant and there are no rule
  // arguments to pass on.
  options.sweeps.clear();
  options.rules = {};
  const std::vector<RunKey> plain = BatchRuns(options);
  EXPECT_EQ(plain, (std::vector<RunKey>{{1, 3, {}}, {1, 4, {}}, {2, 3, {}}, {2, 4, {}}}));
  EXPECT_TRUE(RuleArguments(options.rules, plain[0].variant).empty());
}

// A run of a sweep keeps its rules' values and the batch's rules in its file, and its
// tables name the swept rules in columns after the mode and seed.
TEST(BatchRunsTest, ASweptRunNamesItsRulesInItsFileAndRows) {
  const std::string file =
      "{\"mode\": 2, \"seed\": 5, \"variant\": {\"FoodColumns\": 640}, \"settings\": {\"frames\": "
      "300, \"keys\": \"\", \"every\": 100, \"rules\": {\"MealSatiety\": 50}, \"sweeps\": "
      "[\"FoodColumns\"]}, \"frames\": 300, \"extinct_frame\": null, \"peak_population\": 7, "
      "\"peak_frame\": 51, \"final_population\": 3, \"births\": 2, \"deaths_hunger\": 4, "
      "\"deaths_age\": 4, \"deaths_fight\": 0, \"deaths_field\": 1, \"final_food\": 1673, "
      "\"seconds\": 0.0663, \"population\": [[1, 5], [100, 4]]}";
  std::string error;
  const auto run = RunResultFromJson(nlohmann::json::parse(file), error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(JsonText(RunResultJson(*run)), file);
  EXPECT_EQ(RunFileName(run->Key()), "mode2-seed5-FoodColumns=640.json");
  EXPECT_EQ(RulesText(run->settings.rules), "MealSatiety=50");
  const std::vector<std::string_view> sweeps{"FoodColumns"};
  EXPECT_EQ(RunsCsv({*run}, sweeps),
            "seed,mode,FoodColumns,frames,extinct_frame,peak_population,peak_frame,"
            "final_population,births,deaths_hunger,deaths_age,deaths_fight,deaths_field,"
            "final_food,generation_depth,lines_alive,line_won,seconds\n"
            "5,2,640,300,,7,51,3,2,4,4,0,1,1673,,,,0.066\n");
  // Mode comes before seed here, the other way round from the runs table, and each sample has a
  // row of its own.
  EXPECT_EQ(PopulationCsv({*run}, sweeps),
            "mode,seed,FoodColumns,frame,population\n2,5,640,1,5\n2,5,640,100,4\n");

  // One replacement in the good JSON: the pointer to a value and the text that takes its place.
  struct Fault {
    const char* at;
    const char* json;
  };
  // The variant has to hold a value for exactly the rules in sweeps, so an empty one, an extra
  // StarveAt or a sweep without its value is refused, as is a rule both fixed and swept. The seed
  // 4294967301 is 2^32 + 5, which would wrap to the file's own 5 and go unnoticed.
  for (const Fault& fault : {
           Fault{"/variant", "{}"},
           Fault{"/variant", "{\"FoodColumns\": 640, \"StarveAt\": -70}"},
           Fault{"/variant", "{\"Food\": 640}"},
           Fault{"/variant", "{\"FoodColumns\": 0}"},
           Fault{"/variant", "{\"FoodColumns\": 6.5}"},
           Fault{"/settings/rules", "{\"FoodColumns\": 300}"},
           Fault{"/settings/rules", "[50]"},
           Fault{"/settings/sweeps", "[\"FoodColumns\", \"StarveAt\"]"},
           Fault{"/settings/sweeps", "[\"Food\"]"},
           // Numbers that the library's get<> would wrap: 2^32 + 1 to mode 1, 2^64 - 1 to -1.
           Fault{"/mode", "4294967297"},
           Fault{"/seed", "4294967301"},
           Fault{"/settings/frames", "18446744073709551615"},
           Fault{"/settings/rules", "{\"FoodScanBelow\": 18446744073709551615}"},
           Fault{"/births", "9223372036854775808"},
           Fault{"/population/0/1", "18446744073709551615"},
       }) {
    nlohmann::json json = nlohmann::json::parse(file);
    json[nlohmann::json::json_pointer(fault.at)] = nlohmann::json::parse(fault.json);
    EXPECT_FALSE(RunResultFromJson(json, error)) << fault.at << " " << fault.json;
  }
}

TEST(BatchRuleChangeTest, EachValueIsAVariantCrossedWithTheSweepsAndNamedInTheFiles) {
  BatchOptions options;
  ASSERT_FALSE(
      Parse({"--rule", "FoodColumns=460,640", "--rule-from", "5:MealSatiety=35,60"}, options));
  const std::vector<RunKey> runs = BatchRuns(options);
  // 2 values of FoodColumns times 2 of MealSatiety. The changed rule varies fastest, so runs[1]
  // has 460 with 60 and runs[2] has 640 with 35.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(RunFileName(runs[1]), "mode1-seed1-FoodColumns=460-then-MealSatiety=60.json");
  EXPECT_EQ(RunName(runs[2]), "mode 1 seed 1 FoodColumns=640 then MealSatiety=35");
  const BatchSettings settings = SettingsOf(options);
  ASSERT_TRUE(settings.change);
  EXPECT_EQ(RuleChangeColumn(*settings.change), "MealSatiety_from_5");
  std::string error;
  // The change has to survive the way through JSON too; settings that cannot be read back compare
  // unequal and show the error.
  EXPECT_EQ(BatchSettingsFromJson(BatchSettingsJson(settings), error), settings) << error;
}
}  // namespace
}  // namespace zot::testing
