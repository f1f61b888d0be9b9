#include "port/text/rule_text.h"

#include <gtest/gtest.h>

namespace zot {
namespace {

TEST(RuleTextTest, SettingsAndSweepsAreCheckedAgainstTheTable) {
  struct Case {
    const char* text;
    bool sweep;
    std::vector<std::int16_t> values;  // none: refused
    const char* fault;                 // a part of the message
  };
  const Case cases[] = {
      {"FoodColumns=640", false, {640}, ""},
      {"StarveAt=-100", false, {-100}, ""},
      {"MaxZotlings=1", false, {1}, ""},
      {"MaxZotlings=501", false, {}, "MaxZotlings is 1 to 500, not 501"},
      {"MaxZotlings=0", false, {}, "1 to 500"},
      {"FoodColumns=+640", false, {}, "not a whole number"},
      {"FoodColumns=6 40", false, {}, "not a whole number"},
      // Digits of any size are a whole number, beyond the rule's range.
      {"FoodColumns=99999999999999999999", false, {}, "1 to 32767, not 99999999999999999999"},
      {"FoodScanBelow=-9223372036854775809",
       false,
       {},
       "FoodScanBelow is -32768 to 32767, not -9223372036854775809"},
      {"FoodColumns=460,18446744073709551616", true, {}, "1 to 32767, not 18446744073709551616"},
      {"FoodColumns", false, {}, "not NAME=VALUE"},
      {"=5", false, {}, "not NAME=VALUE"},
      {"foodcolumns=640", false, {}, "the rules are HungerPerPass, FoodScanBelow"},
      {"Nothing=x", false, {}, "no rule is called 'Nothing'"},
      {"Food\nColumns=5", false, {}, "no rule is called 'Food\\x0aColumns'"},
      {"FoodColumns=6\n40", false, {}, "FoodColumns: '6\\x0a40' is not a whole number"},
      {"FoodColumns\t", false, {}, "'FoodColumns\\x09' is not NAME=VALUE"},
      {"FoodColumns=460,640", true, {460, 640}, ""},
      {"MealSatiety=35", true, {35}, ""},
      {"FoodColumns=460,460", true, {}, "460 is given twice"},
      {"FoodColumns=460,", true, {}, "not a whole number"},
      {"FoodColumns=460,0", true, {}, "1 to 32767, not 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::vector<std::int16_t> values;
    if (c.sweep) {
      if (const auto sweep = ParseRuleSweep(c.text, error)) values = sweep->values;
    } else if (const auto setting = ParseRuleSetting(c.text, error)) {
      values = {setting->value};
    }
    EXPECT_EQ(values, c.values);
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

TEST(RuleTextTest, RulesFilesInTomlOrJson) {
  // A reader that called itself once per bracket could run out of stack on this, so the depth
  // limit has to act while the text is being read.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Longer than the 400 characters a message may have, so the message must cut the name or value
  // it quotes.
  const std::string longName(1000, 'N');
  const std::string byteOrderMark = "\xEF\xBB\xBF";
  struct Case {
    std::string text;
    std::vector<RuleSetting> settings;
    const char* fault;  // empty: read
  };
  const Case cases[] = {
      {"# a variant\nFoodColumns = 640\nMealSatiety = 50\n",
       {{"FoodColumns", 640}, {"MealSatiety", 50}},
       ""},
      {"MealSatiety = 50\nFoodColumns = 640\n", {{"MealSatiety", 50}, {"FoodColumns", 640}}, ""},
      {"Zeta = 1\nAlpha = 2\n", {}, "line 1: no rule is called 'Zeta'"},
      {"{\"StarveAt\": -100, \"AgePerPass\": 2}", {{"StarveAt", -100}, {"AgePerPass", 2}}, ""},
      {"", {}, ""},
      {"FoodColumns = 640\nFoodColumns = 600\n", {}, "line 2"},
      {"FoodColumns = \"640\"\n", {}, "line 1: FoodColumns is not a whole number"},
      {"\n\nFoodColumn = 640\n", {}, "line 3: no rule is called 'FoodColumn'"},
      {"MaxZotlings = 600\n", {}, "line 1: MaxZotlings is 1 to 500, not 600"},
      {"FoodColumns = 6.4e2\n", {}, "not a whole number"},
      {"FoodColumns = 99999999999\n", {}, "not 99999999999"},
      {"[rules]\nFoodColumns = 640\n", {}, "no rule is called 'rules'"},
      {"{\"FoodColumns\": 640.5}", {}, "640.5 is not a whole number"},
      {"{\"FoodColumns\": 640", {}, "not a JSON object"},
      {"{\"Max\\nZotlings\": 5}", {}, "no rule is called 'Max\\x0aZotlings'"},
      {"\"Max\\rZotlings\" = 5", {}, "line 1: no rule is called 'Max\\x0dZotlings'"},
      {"[1, 2]", {}, "line 1"},
      {"MateApproachAbove =n\n",
       {},
       "line 1: Error while parsing floating-point: expected 'nan', saw 'n\\x0a'"},
      // Nesting no rules file needs, however deep, and a name no rule has with it.
      {"{\"FoodColumns\": [640]}", {}, "arrays and objects nested more than 1 deep"},
      {"{\"FoodColumns\": " + deep + "}", {}, "arrays and objects nested more than 1 deep"},
      {"{\"Nope\": " + deep + "}", {}, "arrays and objects nested more than 1 deep"},
      // Whole numbers beyond 63 and 64 bits are out of range, by their own digits.
      {"{\"FoodScanBelow\": 18446744073709551615}",
       {},
       "FoodScanBelow is -32768 to 32767, not 18446744073709551615"},
      {"{\"FoodScanBelow\": 9223372036854775808}", {}, "not 9223372036854775808"},
      {"{\"FoodScanBelow\": -123456789012345678901234567890}",
       {},
       "FoodScanBelow is -32768 to 32767, not -123456789012345678901234567890"},
      {"{\"FoodColumns\": 600, \"FoodColumns\": 640}", {}, "FoodColumns is given twice"},
      {"{\"" + longName + "\": 5}", {}, "no rule is called 'NNNN"},
      {"{\"FoodColumns\": \"" + longName + "\"}", {}, "FoodColumns: \"NNNN"},
      // A byte-order mark before either format.
      {byteOrderMark + "{\"FoodColumns\": 640}", {{"FoodColumns", 640}}, ""},
      {byteOrderMark + "FoodColumns = 640\n", {{"FoodColumns", 640}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    std::string error;
    const auto settings = ParseRulesText(c.text, error);
    // Rows without a fault must be read. The ASSERT ends the test on a refusal, since the next
    // line dereferences the result.
    if (*c.fault == '\0') {
      ASSERT_TRUE(settings) << error;
      EXPECT_EQ(*settings, c.settings);
    } else {
      EXPECT_FALSE(settings);
      EXPECT_NE(error.find(c.fault), std::string::npos) << error;
      // A line break inside a name or value must reach the message as \x0a, which keeps each
      // refusal to one line of output.
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      EXPECT_LT(error.size(), 400u) << "a message quotes a value of the file whole";
    }
  }
}

}  // namespace
}  // namespace zot
