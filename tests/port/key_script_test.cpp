/*
 * Feeds key script text to ParseKeyScript and compares the segments that come back. A script is a
 * list of segments: each holds a wait, its keys, an optional history step and its rule changes. A
 * wait token starts a new segment, and so does what follows a goto. A bad token makes the parse
 * return nothing and leaves its name in the error text.
 */
#include "port/text/key_script.h"

#include <gtest/gtest.h>

namespace zot {
namespace {

TEST(KeyScriptTest, EveryTokenGivesItsKey) {
  struct Case {
    const char* token;
    Keystroke key;
  };
  // The flag is what tells "K" from "left": both carry code 75, and only the second is extended.
  // The same goes for "M" and "right" with 77. "ł" takes more than one byte in UTF-8 but must give
  // the single code 0x88.
  const Case cases[] = {
      {"1", {false, '1'}},      {"K", {false, 75}},         {"M", {false, 77}},
      {"#", {false, '#'}},      {"esc", {false, 27}},       {"space", {false, 32}},
      {"enter", {false, 13}},   {"tab", {false, 9}},        {"backspace", {false, 8}},
      {"left", {true, 75}},     {"right", {true, 77}},      {"up", {true, 72}},
      {"down", {true, 80}},     {"home", {true, 71}},       {"end", {true, 79}},
      {"pgup", {true, 73}},     {"pgdn", {true, 81}},       {"ins", {true, 82}},
      {"del", {true, 83}},      {"f1", {true, 59}},         {"f10", {true, 68}},
      {"code:0", {false, 0}},   {"code:255", {false, 255}}, {"ł", {false, 0x88}},
      {"ext:133", {true, 133}}, {"ext:0", {true, 0}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto script = ParseKeyScript(c.token, error);
    ASSERT_TRUE(script) << c.token << ": " << error;
    ASSERT_EQ(script->segments.size(), 1u);
    ASSERT_EQ(script->segments[0].keys.size(), 1u) << c.token;
    EXPECT_EQ(script->segments[0].keys[0], c.key) << c.token;
  }
}

TEST(KeyScriptTest, WaitsSplitTheScriptIntoSegments) {
  std::string error;
  const auto script = ParseKeyScript("  1\n\tright wait:5 space wait:0 wait:12 esc ", error);
  ASSERT_TRUE(script);
  // Three waits make four segments. wait:0 directly before wait:12 leaves a segment without keys,
  // which is kept and not merged into its neighbour.
  const std::vector<ScriptSegment> expected = {
      {0, {{false, '1'}, {true, 77}}},
      {5, {{false, 32}}},
      {0, {}},
      {12, {{false, 27}}},
  };
  EXPECT_EQ(script->segments, expected);
}

TEST(KeyScriptTest, EmptyScriptHasNoKeys) {
  std::string error;
  const auto script = ParseKeyScript("   ", error);
  ASSERT_TRUE(script);
  ASSERT_EQ(script->segments.size(), 1u);
  EXPECT_TRUE(script->segments[0].keys.empty());
}

TEST(KeyScriptTest, TokensThatAreNoneAreRefusedByName) {
  // Number tokens are held to one byte, so 255 passes and 256 does not. Names are matched by case,
  // and "ab" is not taken as two keys.
  for (const char* bad : {"escape", "f11", "code:256", "code:-1", "code:x", "code:", "ext:256",
                          "wait:", "wait:-3", "wait:1x", "wait:99999999999", "LEFT", "ab"}) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(std::string("1 ") + bad, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

// A rule change stands where it is in the script: released with the keys of its segment,
// before a step in the history after them.
TEST(KeyScriptTest, RuleChangesGoWithTheirSegment) {
  std::string error;
  const auto script = ParseKeyScript(
      "rule:FoodColumns=640 1 wait:5 rule:MealSatiety=60 right rule:StarveAt=-32768 goto:3 "
      "rule:MealSatiety=35",
      error);
  ASSERT_TRUE(script) << error;
  // goto:3 closes the second segment, so the MealSatiety=35 after it opens a third one with wait
  // 0. MealSatiety may therefore be set twice, each change keeping its own place.
  const std::vector<ScriptSegment> expected = {
      {0, {{false, '1'}}, std::nullopt, {{"FoodColumns", 640}}},
      {5,
       {{true, 77}},
       HistoryStep{HistoryStep::Kind::GoTo, 3},
       {{"MealSatiety", 60}, {"StarveAt", -32768}}},
      {0, {}, std::nullopt, {{"MealSatiety", 35}}},
  };
  EXPECT_EQ(script->segments, expected);
}

}  // namespace
}  // namespace zot
