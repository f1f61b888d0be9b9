/*
 * Checks text drawn as a row of single pixels, one per character, over a stretch of screen painted
 * in colour 9. Row turns pixels back into letters, so a whole row compares as one string, with j
 * for untouched paint. The last test does without that setup and opens the 256-colour mode through
 * a driver file of its own.
 */
#include "gfx/driver_file.h"
#include "gfx/pixel_string.h"
#include "gfx/svga256_start.h"
#include "tests/gfx/platform_fixture.h"
#include "tests/gfx/temp_folder.h"

namespace zot::testing {
namespace {

class PixelStringTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OpenVga();
    for (int x = 0; x < 200; ++x) PutPixel(x, 50, 9);
  }
  static std::string Row(int x1, int x2, int y) {
    std::string row;
    // Colour 0 reads as a, 1 as b and 9 as j, so the letters b and c read back as themselves.
    for (int x = x1; x <= x2; ++x) row += static_cast<char>('a' + GetPixel(x, y));
    return row;
  }
};

TEST_F(PixelStringTest, BlanksLeaveTheirPixels) {
  DrawPixelString(10, 50, " bbbb ");
  EXPECT_EQ(Row(10, 15, 50), "jbbbbj");
}

TEST_F(PixelStringTest, EmptyTextDrawsNothing) {
  DrawPixelString(10, 50, "");
  EXPECT_EQ(Row(0, 199, 50), std::string(200, 'j'));
}

TEST_F(PixelStringTest, OnlyTheFirstEightyCharactersAreDrawn) {
  DrawPixelString(0, 50, std::string(90, 'c'));
  std::string expected(82, 'j');  // the 81st and 82nd pixels keep their colour
  expected.replace(0, 80, 80, 'c');
  EXPECT_EQ(Row(0, 81, 50), expected);
}

TEST_F(PixelStringTest, JustificationInForceShiftsTheRowAndIsKept) {
  SetTextJustify(CenterText, TopText);
  DrawPixelString(100, 50, "bbbb");
  // The shift counts 8 pixels a character although each draws only one: 4 make 32, so centring
  // starts at 100 - 16 = 84 and right justification at 100 - 32 = 68.
  EXPECT_EQ(Row(83, 88, 50), "jbbbbj");
  SetTextJustify(RightText, BottomText);
  DrawPixelString(100, 50, "bbbb");
  // Bottom justification moves the row up to y 49, which SetUp left unpainted, so the neighbours
  // read a.
  EXPECT_EQ(Row(67, 72, 49), "abbbba");
  TextSettingsType t;
  GetTextSettings(t);
  EXPECT_EQ(t.horiz, RightText);
  EXPECT_EQ(t.vert, BottomText);
}

TEST_F(PixelStringTest, LeftEdgeIsClipped) {
  DrawPixelString(-2, 50, "bbbb");
  EXPECT_EQ(Row(0, 2, 50), "bbj");
}

TEST_F(PlatformTest, PixelStringAlphabetGivesItsColours) {
  TempFolder driveC;
  driveC.WriteFile("rux/SVGA256.BGI", EncodeDriverFile(DriverInfo{"SVGA256", {{320, 200, 256}}}));
  SetDataFolder(driveC.path());
  Open256ColourMode();
  struct Case {
    std::string text;
    int colour;  // -1: nothing drawn
  };
  const Case cases[] = {{"a", 0},      {"b", 1},       {"p", 15}, {"1", 29}, {"9", 21},
                        {"z", 42},     {"x", 44},      {"!", 50}, {"^", 55}, {"&", 63},
                        {"=", 68},     {"\xF0", 119}, {"\xF6", 125}, {"0", -1}, {"q", -1},
                        {"A", -1},     {" ", -1},      {"\xF7", -1}, {"\xEF", -1}};
  for (const Case& c : cases) {
    // No case expects colour 7, so a pixel that is still 7 was not drawn.
    PutPixel(5, 5, 7);
    DrawPixelString(5, 5, c.text);
    EXPECT_EQ(GetPixel(5, 5), c.colour < 0 ? 7 : c.colour) << c.text;
  }
}

}  // namespace
}  // namespace zot::testing
