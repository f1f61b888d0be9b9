#include "port/run/replay.h"

#include <string>

#include "port/run/options.h"
#include "tests/port/port_fixture.h"

namespace zot::testing {
namespace {

// Goes through all 512 keystrokes, both flags with every byte, so a new name in the token table
// cannot clash with another key unseen.
TEST(ReplayFormatTest, EveryKeyHasATokenThatReadsBackAsIt) {
  for (const bool extended : {false, true}) {
    for (int code = 0; code < 256; ++code) {
      const Keystroke key{extended, static_cast<std::uint8_t>(code)};
      const std::string token = KeyToken(key);
      EXPECT_EQ(ParseKeyToken(token), key) << token;
      // Blanks separate tokens and '#' begins a comment line, so a token holding one would not
      // survive in a file. The '#' key alone is its own token, found at position 0.
      EXPECT_EQ(token.find_first_of(" \t\r\n#"), token == "#" ? 0 : std::string::npos) << token;
    }
  }
  EXPECT_EQ(KeyToken({true, 77}), "right");
  EXPECT_EQ(KeyToken({false, 27}), "esc");
  EXPECT_EQ(KeyToken({false, 'K'}), "K");
  EXPECT_EQ(KeyToken({false, 200}), "code:200");
  EXPECT_EQ(KeyToken({true, 133}), "ext:133");
}

TEST(ReplayFormatTest, RoundTrip) {
  Replay replay;
  // The largest seed 32 bits can hold; one more is refused in the malformed cases below.
  replay.seed = 4294967295u;
  // Several keys may share a point, even the same key twice: the two at 7.2 must come out as one
  // line, "7.2 left left".
  replay.keys = {{{0, 1}, {false, '1'}}, {{0, 1}, {false, ' '}},  {{7, 2}, {true, 75}},
                 {{7, 2}, {true, 75}},   {{7, 5}, {false, 0}},    {{12, 1}, {false, '#'}},
                 {{12, 3}, {true, 200}}, {{90, 14}, {false, 27}}, {{90, 14}, {false, 255}}};
  replay.end = RunPoint{91, 3};
  replay.notes = {"0.2: 320x200, 256 colours"};
  replay.rules.FoodColumns = 640;
  replay.rules.StarveAt = -32768;
  const std::string text = FormatReplay(replay);
  std::string error;
  const auto back = ParseReplay(text, error);
  ASSERT_TRUE(back) << error << "\n" << text;
  EXPECT_EQ(back->seed, replay.seed);
  EXPECT_EQ(back->keys, replay.keys);
  EXPECT_EQ(back->end, replay.end);
  EXPECT_EQ(back->rules, replay.rules);
  EXPECT_NE(text.find("7.2 left left\n"), std::string::npos) << text;
  // Rules are written in an order of the writer's own: StarveAt comes first though it was set last
  // above.
  EXPECT_NE(text.find("\nrule StarveAt=-32768\nrule FoodColumns=640\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# 0.2: 320x200"), std::string::npos) << text;

  // Rule changes, each a line of its own among the keys by its point.
  replay.ruleChanges = {{{7, 2}, {"MealSatiety", 60}},
                        {{12, 2}, {"FoodProbes", 0}},
                        {{12, 2}, {"MealSatiety", 35}},
                        {{91, 3}, {"HungerPerPass", 2}}};
  const std::string changed = FormatReplay(replay);
  const auto changedBack = ParseReplay(changed, error);
  ASSERT_TRUE(changedBack) << error << "\n" << changed;
  EXPECT_EQ(changedBack->ruleChanges, replay.ruleChanges);
  EXPECT_EQ(changedBack->keys, replay.keys);
  // Keys and rule changes are merged by point. At 7.2, which has both, the rule goes before the
  // keys, and two rules at 12.2 keep their order on lines of their own.
  EXPECT_NE(changed.find("\n7.2 rule MealSatiety=60\n7.2 left left\n7.5 code:0\n12.1 #\n"
                         "12.2 rule FoodProbes=0\n12.2 rule MealSatiety=35\n12.3 ext:200\n"),
            std::string::npos)
      << changed;
  // A rule change at the very point of the end is still written before it, as nothing may follow
  // the end.
  EXPECT_NE(changed.find("\n91.3 rule HungerPerPass=2\nend 91.3\n"), std::string::npos) << changed;

  // Without an end, and edited by hand: comments, blank lines, spaces and CRLF.
  const auto edited = ParseReplay(
      "# by hand\r\n\r\n  zotlings   replay 1\r\nseed 5\n# a note\n3.1  right\t2\r\n", error);
  ASSERT_TRUE(edited) << error;
  EXPECT_EQ(edited->seed, 5u);
  EXPECT_EQ(edited->keys, (std::vector<ReplayKey>{{{3, 1}, {true, 77}}, {{3, 1}, {false, '2'}}}));
  EXPECT_FALSE(edited->end);
}

TEST(ReplayFormatTest, MalformedFilesAreRefusedNamingTheLine) {
  const std::string head = "zotlings replay 1\nseed 1\n";
  struct Case {
    std::string text;
    std::string error;
  };
  // Both halves of a point count from 1, so 3.0 is none, not even as an end. Points may not go
  // back, and the end may not come before the last key. Giving a rule twice is refused even with
  // the same value. Script tokens such as wait:5 are not keys here.
  const Case cases[] = {
      {"", "line 1: a replay starts with 'zotlings replay 1'"},
      {"zotlings replay 2\nseed 1\n", "line 1: a replay starts"},
      {"seed 1\nzotlings replay 1\n", "line 1: a replay starts"},
      {"zotlings replay 1\n", "the seed is missing"},
      {head + "seed 2\n", "line 3: one seed"},
      {"zotlings replay 1\nseed 4294967296\n", "line 2: one seed"},
      {"zotlings replay 1\nseed -1\n", "line 2: one seed"},
      {head + "3 x\n", "line 3: '3' is not a point"},
      {head + "3.0 x\n", "line 3: '3.0' is not a point"},
      {head + "-1.2 x\n", "line 3: '-1.2' is not a point"},
      {head + "a.b x\n", "line 3: 'a.b' is not a point"},
      {head + "3.1\n", "line 3: a point without keys"},
      {head + "3.1 x\n2.9 y\n", "line 4: points go forward: 2.9 comes after 3.1"},
      {head + "3.1 escape\n", "line 3: 'escape' is not a key"},
      {head + "3.1 wait:5\n", "line 3: 'wait:5' is not a key"},
      {head + "3.1 x\nend 3.0\n", "line 4: end takes one point"},
      {head + "3.2 x\nend 3.1\n", "line 4: the end comes before the last key"},
      {head + "end 3.1\n4.1 x\n", "line 4: nothing may follow the end"},
      {head + "end 3.1 4.1\n", "line 3: end takes one point"},
      {head + "3.1 x\nrule FoodColumns=640\n", "line 4: a rule before the keys"},
      {head + "rule FoodColumns 640\n",
       "line 3: 'rule FoodColumns 640' is not 'rule NAME=VALUE': one setting, without blanks"},
      {head + "rule FoodColumns = 640\n",
       "line 3: 'rule FoodColumns = 640' is not 'rule NAME=VALUE': one setting, without blanks"},
      {head + "rule FoodColumns= 640\n", "line 3: 'rule FoodColumns= 640' is not"},
      {head + "rule\n", "line 3: 'rule' is not 'rule NAME=VALUE'"},
      {head + "rule FoodColumns=640\nrule MealSatiety=50\nrule FoodColumns=641\n",
       "line 5: FoodColumns is given twice, on line 3 and here"},
      {head + "rule FoodColumns=460\nrule FoodColumns=460\n",
       "line 4: FoodColumns is given twice, on line 3 and here"},
      {head + "rule FoodColumns=0\n", "line 3: FoodColumns is 1 to 32767, not 0"},
      {head + "rule Food=1\n", "line 3: no rule is called 'Food'"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto replay = ParseReplay(c.text, error);
    EXPECT_FALSE(replay) << c.text;
    // The expected text may be just the start or just the end of the message, so a case need not
    // spell out all of it.
    EXPECT_TRUE(error.starts_with(c.error) || error.ends_with(c.error)) << c.text << "\n" << error;
  }
}

using ReplayRunTest = PortTest;

// A key typed between two keyboard calls is first seen by the later one, whatever comes
// between; a key typed during a call is seen by that call.
TEST_F(ReplayRunTest, KeysAreSavedAtTheCallThatFirstSeesThem) {
  StartSavingReplay();
  BeginFrame();                                    // 0.1, then frame 1 begins
  TypeKey({false, 'a'});                           // during the frame's work
  EXPECT_TRUE(KeyPressed());                       // 1.1
  EXPECT_EQ(ReadKey(), 'a');                       // 1.2
  StartKeyScript({{{0, {}}, {0, {{true, 77}}}}});  // the script's key comes with the frame
  BeginFrame();                                    // 1.3, then frame 2
  EXPECT_TRUE(KeyPressed());                       // 2.1
  // An extended key is read in two calls, 0 and then its code. It is still saved once, at 2.1,
  // where KeyPressed first saw it.
  EXPECT_EQ(ReadKey(), 0);                         // 2.2
  EXPECT_EQ(ReadKey(), 77);                        // 2.3
  StartKeyScript({{{0, {}}, {5, {{false, 'z'}}}}});
  EXPECT_EQ(ReadKey(), 'z');  // 2.4: the wait would never end, so the key comes now
  const Replay saved = SavedReplay(9);
  EXPECT_EQ(saved.seed, 9u);
  // The two reads of the extended key used up 2.2 and 2.3, which is why 'z' stands at 2.4.
  EXPECT_EQ(saved.keys, (std::vector<ReplayKey>{
                            {{1, 1}, {false, 'a'}}, {{2, 1}, {true, 77}}, {{2, 4}, {false, 'z'}}}));
  EXPECT_FALSE(saved.end);
}

TEST_F(ReplayRunTest, PlayedKeysArriveAtTheirPointAndTheEndStopsTheRun) {
  Replay replay;
  // Both keys are due at the second call of frame 1, so the first call must still find nothing.
  replay.keys = {{{1, 2}, {false, 'q'}}, {{1, 2}, {true, 75}}};
  replay.end = RunPoint{2, 2};
  StartReplay(replay);
  StartSavingReplay();
  EXPECT_TRUE(ReplayPlaying());
  BeginFrame();
  EXPECT_FALSE(KeyPressed());  // 1.1
  EXPECT_TRUE(KeyPressed());   // 1.2
  EXPECT_EQ(ReadKey(), 'q');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 75);
  // The three reads were 1.3 to 1.5, one for 'q' and two for the extended key, so this frame start
  // is 1.6. Call numbers then begin again at 1.
  BeginFrame();                                    // 1.6
  EXPECT_FALSE(KeyPressed());                      // 2.1
  EXPECT_EQ(ExitCodeOf([] { KeyPressed(); }), 0);  // 2.2: the end
  EXPECT_FALSE(ReplayPlaying());
  // The recorder ran beside the player, so a replay played through must save the same keys and end
  // again.
  const Replay again = SavedReplay(0);
  EXPECT_EQ(again.keys, replay.keys);
  EXPECT_EQ(again.end, replay.end);
}

TEST_F(ReplayRunTest, AStopFromOutsideIsSavedAsTheEnd) {
  StartSavingReplay();
  SetFrameLimit(2);
  BeginFrame();
  // This call is 1.1 and makes the next frame start 1.2. The count begins anew with frame 2, so
  // the stop falls on 2.1 however many calls frame 1 had.
  KeyPressed();
  BeginFrame();
  EXPECT_EQ(ExitCodeOf([this] { BeginFrame(); }), 0);  // the third frame start, 2.1
  EXPECT_EQ(SavedReplay(0).end, (RunPoint{2, 1}));
}

// The page's replay, handed in memory, is refused above the size --replay takes, in its words.
TEST(PageReplayTest, OneLargerThanAReplayCanBeIsRefusedAsReplayRefusesIt) {
  constexpr std::size_t kLargest = 64 * 1024 * 1024;
  EXPECT_EQ(ReplaySizeFault(kLargest), std::nullopt);
  EXPECT_EQ(ReplaySizeFault(kLargest + 1), "too large for a replay");
  const std::string text = "zotlings replay 1\nseed 3\n" + std::string(kLargest, '#');
  const char* argv[] = {"zotlings", "--replay-text", text.c_str()};
  Options options;
  ::testing::internal::CaptureStderr();
  const auto code = ParsePageOptions(3, argv, options);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(said.find("replay: too large for a replay"), std::string::npos) << said;
}

}  // namespace
}  // namespace zot::testing
