#include "gfx/platform_world.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {
namespace {

using ConsoleTest = PlatformTest;

TEST_F(ConsoleTest, StartsLightGreyOnBlackAndTextColorKeepsTheBackground) {
  EXPECT_EQ(Platform().Console.attr, 0x07);
  Platform().Console.attr = 0x17;
  TextColor(9);
  EXPECT_EQ(Platform().Console.attr, 0x19);
  Write("x");
  EXPECT_EQ(Platform().Console.cells[0][0].attr, 0x19);
}

TEST_F(ConsoleTest, WritesWrapAtTheRightEdge) {
  GotoXY(79, 3);
  Write("abc");
  EXPECT_EQ(Platform().Console.cells[2][78].ch, 'a');
  EXPECT_EQ(Platform().Console.cells[2][79].ch, 'b');
  EXPECT_EQ(Platform().Console.cells[3][0].ch, 'c');
  EXPECT_EQ(Platform().Console.column, 2);
  EXPECT_EQ(Platform().Console.row, 4);
}

TEST_F(ConsoleTest, LineFeedOnTheLastRowScrolls) {
  GotoXY(1, 1);
  Write("top");
  GotoXY(1, 25);
  WriteLn("bottom");
  EXPECT_EQ(ConsoleRow(24), "bottom");
  EXPECT_EQ(ConsoleRow(25), "");
  EXPECT_EQ(Platform().Console.row, 25);
  EXPECT_EQ(Platform().Console.column, 1);
}

TEST_F(ConsoleTest, OnlyFourControlCodesAct) {
  GotoXY(5, 2);
  Write(std::string("ab\x08") + "c\x07" + "\x01\x03\x05\x1a\x1d");
  EXPECT_EQ(ConsoleRow(2), "    ac\x01\x03\x05\x1a\x1d");
  Write("\r");
  EXPECT_EQ(Platform().Console.column, 1);
  Write("\n");
  EXPECT_EQ(Platform().Console.row, 3);
  EXPECT_EQ(Platform().Console.column, 1);
  GotoXY(1, 3);
  Write("\x08");
  EXPECT_EQ(Platform().Console.column, 1);
}

TEST_F(ConsoleTest, GotoXYOffTheScreenIsIgnored) {
  GotoXY(10, 10);
  for (auto [col, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}}) {
    GotoXY(col, row);
    EXPECT_EQ(Platform().Console.column, 10);
    EXPECT_EQ(Platform().Console.row, 10);
  }
}

TEST_F(ConsoleTest, ClrScrBlanksInTheBackgroundAndHomesTheCursor) {
  Write("hello");
  Platform().Console.attr = 0x21;
  ClrScr();
  EXPECT_EQ(ConsoleRow(1), "");
  EXPECT_EQ(Platform().Console.cells[12][40].attr, 0x21);
  EXPECT_EQ(Platform().Console.column, 1);
  EXPECT_EQ(Platform().Console.row, 1);
}

}  // namespace
}  // namespace zot::testing
