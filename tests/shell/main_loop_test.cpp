#include "shell/main_loop.h"

#include "gfx/platform_world.h"
#include "shell/world.h"
#include "shell/world_setup.h"
#include "sim/creature_world.h"
#include "tests/shell/keys_at_frames.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

class MainLoopTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    Platform().RandSeed = 77;
    SetUpWorld();
  }
  static void Type(std::initializer_list<Keystroke> keys) {
    for (const Keystroke& k : keys) TypeKey(k);
  }
  static std::string Pending() {
    std::string codes;
    while (KeyPressed()) codes += std::to_string(ReadKey()) + " ";
    return codes;
  }
};

constexpr Keystroke Key(char c) { return {false, static_cast<std::uint8_t>(c)}; }
// The scan codes 75 and 77 equal the character codes of 'K' and 'M', which is why those capitals
// act as arrows below.
constexpr Keystroke kLeftArrow{true, 75};
constexpr Keystroke kRightArrow{true, 77};
constexpr Keystroke kEsc{false, 27};
constexpr Keystroke kSpace{false, 32};

TEST_F(MainLoopTest, TheLastKeyOfAFrameIsTheOneItActsOn) {
  struct Case {
    const char* name;
    std::vector<Keystroke> keys;
    std::uint8_t lastKey;
    std::int16_t watched;
    std::int16_t speed;
  };
  const Case cases[] = {
      {"no key", {}, 0, 2, 0},
      {"several digits: the last wins", {Key('3'), Key('7')}, '7', 2, 7},
      {"three right arrows move by one", {kRightArrow, kRightArrow, kRightArrow}, 77, 3, 0},
      {"capital K is the left arrow", {Key('K')}, 75, 1, 0},
      {"capital M is the right arrow", {Key('M')}, 77, 3, 0},
      {"Escape then a digit: the digit counts", {kEsc, Key('4')}, '4', 2, 4},
      {"lowercase k is nothing", {Key('k')}, 'k', 2, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const Keystroke& k : c.keys) TypeKey(k);
    RunFrame();
    EXPECT_EQ(Shell().LastKey, c.lastKey) << c.name;
    EXPECT_EQ(Creatures().WatchedZotling, std::min<int>(c.watched, Creatures().ZotlingCount))
        << c.name;
    EXPECT_EQ(Creatures().TickDelay, c.speed) << c.name;
  }
}

TEST_F(MainLoopTest, WatchedNumberWrapsAtBothEndsAndWithNoZotling) {
  struct Case {
    std::int16_t count, watched;
    Keystroke key;
    std::int16_t expected;
  };
  const Case cases[] = {
      {6, 1, kLeftArrow, 6},  {6, 6, kRightArrow, 1}, {0, 1, kLeftArrow, 0},
      {0, 0, kRightArrow, 1}, {0, 1, Key('x'), 1},    {3, 5, Key('x'), 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Creatures().ZotlingCount = c.count;
    for (int s = 1; s <= c.count; ++s)
      Creatures().Age[s] = 5000;  // nobody dies of age in this frame
    Creatures().WatchedZotling = c.watched;
    TypeKey(c.key);
    RunFrame();
    EXPECT_EQ(Creatures().WatchedZotling, c.expected) << c.count << "/" << c.watched;
  }
}

TEST_F(MainLoopTest, DeathsBelowTheWatchedNumberSendItBackToOne) {
  Creatures().WatchedZotling = 6;
  for (int s = 1; s <= 6; ++s) Creatures().Age[s] = 1;  // all die of age in this pass
  RunFrame();
  EXPECT_EQ(Creatures().ZotlingCount, 0);
  EXPECT_EQ(Creatures().WatchedZotling, 1);
}

TEST_F(MainLoopTest, PauseSwallowsTheKeyThatEndsIt) {
  struct Case {
    const char* name;
    Keystroke resume;
    std::string leftWaiting;
    std::int16_t speed;
  };
  const Case cases[] = {
      {"Escape resumes the world", kEsc, "", 0},
      {"a digit does not set the speed", Key('5'), "", 0},
      {"an arrow leaves its scan code", kRightArrow, "77 ", 0},
  };
  for (const Case& c : cases) {
    SetUp();
    const KeysAtFrames keys({{0, {kSpace}}, {1000, {c.resume}}});
    RunFrame();  // the pause's ReadKey takes the resuming key at once
    EXPECT_EQ(Shell().LastKey, 32) << c.name;
    EXPECT_EQ(Creatures().TickDelay, c.speed) << c.name;
    EXPECT_EQ(Pending(), c.leftWaiting) << c.name;
  }
}

TEST_F(MainLoopTest, ArrowThatEndedAPauseMovesTheWatchedNumberNextFrame) {
  const KeysAtFrames keys({{0, {kSpace}}, {1000, {kRightArrow}}});
  RunFrame();
  EXPECT_EQ(Creatures().WatchedZotling, 2);
  RunFrame();
  EXPECT_EQ(Shell().LastKey, 77);
  EXPECT_EQ(Creatures().WatchedZotling, 3);
}

TEST_F(MainLoopTest, ANewSpeedShowsFromTheNextFrame) {
  TypeKey(Key('9'));
  RunFrame();
  EXPECT_EQ(Creatures().TickDelay, 9);
  // The bar drawn during this frame's pass still shows the old speed.
  const int row = GetMaxY() - 10;
  std::vector<std::uint8_t> zero(8 * 8), now;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) now.push_back(GetPixel(50 + x, row + y));
  ClearDevice();
  SetColor(8);
  OutTextXY(50, row, "0");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      zero[static_cast<std::size_t>(y * 8 + x)] = GetPixel(50 + x, row + y);
  EXPECT_EQ(now, zero);
}

TEST_F(MainLoopTest, ViewIsPutInsideTheBoxAndCutAtTheBottom) {
  RunFrame();
  const int maxY = GetMaxY();
  // The box shows the pass's last capture, its 21st row dropped below the screen.
  std::vector<std::uint8_t> shown(ImageSize(250, maxY - 19, 270, maxY));
  GetImage(250, maxY - 19, 270, maxY, shown.data());
  const auto* captured = static_cast<const std::uint8_t*>(Creatures().ViewImage);
  const std::size_t rowBytes = 11;  // 21 pixels, two a byte
  EXPECT_TRUE(std::equal(shown.begin() + 4, shown.end(), captured + 4));
  EXPECT_EQ(shown.size(), 4 + 20 * rowBytes);
  EXPECT_EQ(GetPixel(248, maxY - 10), 15);  // the box's sides stay
  EXPECT_EQ(GetPixel(272, maxY - 10), 15);
}

}  // namespace
}  // namespace zot::testing
