/*
 * Checks when a script's keys reach the program and how a run ends, either by a frame limit or by
 * a read after the last key. Waits are counted in frames begun, so the tests call BeginFrame
 * themselves.
 */
#include "port/run/key_script_player.h"

#include "port/run/session.h"
#include "tests/port/port_fixture.h"

namespace zot::testing {
namespace {

using KeyScriptPlayerTest = PortTest;

KeyScript Script(const char* text) {
  std::string error;
  auto script = ParseKeyScript(text, error);
  EXPECT_TRUE(script) << error;
  return *script;
}

TEST_F(KeyScriptPlayerTest, ScriptKeysBeforeTheFirstWaitAreThereFromTheStart) {
  StartKeyScript(Script("1 2 wait:2 3"));
  EXPECT_EQ(ReadKey(), '1');
  EXPECT_EQ(ReadKey(), '2');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyScriptPlayerTest, WaitLetsItsFramesRunWithoutTheKeys) {
  StartKeyScript(Script("a wait:2 b wait:0 c wait:1 d"));
  EXPECT_EQ(ReadKey(), 'a');
  // Frames 1 and 2 run without "b"; it arrives just before frame 3 begins, "c" with it;
  // frame 3 runs without "d", which comes just before frame 4.
  std::vector<std::string> seen;
  for (int frame = 1; frame <= 5; ++frame) {
    BeginFrame();
    // KeyPressed has to come first: a ReadKey with no key there would end the wait and bring later
    // keys too early.
    std::string keys;
    while (KeyPressed()) keys.push_back(static_cast<char>(ReadKey()));
    seen.push_back(keys);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "", "bc", "d", ""}));
}

TEST_F(KeyScriptPlayerTest, ReadKeyThatWouldBlockEndsTheWaitAtOnce) {
  StartKeyScript(Script("wait:100 x wait:1 y"));
  // Asking whether a key is there leaves the wait running; only the blocking read below cuts it
  // short, without a frame begun.
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadKey(), 'y');
  EXPECT_EQ(ExitCodeOf([] { ReadKey(); }), 0);
}

TEST_F(KeyScriptPlayerTest, FrameLimitEndsTheRunBeforeTheNextFrame) {
  SetFrameLimit(2);
  BeginFrame();
  BeginFrame();
  EXPECT_EQ(FramesBegun(), 2);
  EXPECT_EQ(ExitCodeOf([this] { BeginFrame(); }), 0);
  EXPECT_EQ(FramesBegun(), 2);
}

}  // namespace
}  // namespace zot::testing
