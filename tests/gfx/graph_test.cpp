/*
 * Draws on a VGA screen of 640 by 480 in 16 colours and reads the result back, mostly through
 * GetPixel. The fixture opens the mode before each test, so drawing starts from the defaults for
 * line style and text placement. PixelsOf gathers the points of one colour in a rectangle, which
 * lets a test count them and so catch stray or missing pixels. The last test closes the mode and
 * checks that calls such as Line and GetPixel then end the program.
 */
#include <cstring>
#include <vector>

#include "gfx/default_palettes.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {
namespace {

class GraphTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OpenVga();
  }
  // The pixels of colour c in a rectangle, as (x, y) pairs.
  static std::vector<std::pair<int, int>> PixelsOf(int c, int x1, int y1, int x2, int y2) {
    // Points come row by row from the top, left to right within a row, with both corners of the
    // rectangle included.
    std::vector<std::pair<int, int>> found;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (GetPixel(x, y) == c) found.emplace_back(x, y);
      }
    }
    return found;
  }
};

TEST_F(GraphTest, InitGraphSetsTheModeAndItsDefaults) {
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  TextSettingsType t;
  GetTextSettings(t);
  EXPECT_EQ(t.horiz, LeftText);
  EXPECT_EQ(t.vert, TopText);
  std::uint8_t ega[256][3];
  FillDefaultPalette16(ega);
  EXPECT_EQ(0, std::memcmp(Graphics().palette, ega, sizeof ega));
  EXPECT_EQ(Graphics().palette[9][2], 63);
  EXPECT_EQ(Graphics().palette[6][1], 21);  // brown
}

TEST_F(GraphTest, PixelsOffTheScreenReadZeroAndPaintNothing) {
  // The whole buffer is compared, because a point past one edge could land on a valid pixel
  // elsewhere, such as (640, 0) at the start of the next row.
  const std::vector<std::uint8_t> before = Graphics().pixels;
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-32768, 32767}}) {
    PutPixel(x, y, 5);
    EXPECT_EQ(GetPixel(x, y), 0);
  }
  EXPECT_EQ(Graphics().pixels, before);
  PutPixel(639, 479, 5);
  EXPECT_EQ(GetPixel(639, 479), 5);
}

TEST_F(GraphTest, SixteenColourModeKeepsTheLowFourBits) {
  PutPixel(3, 3, 0x1C);
  EXPECT_EQ(GetPixel(3, 3), 0x0C);
}

TEST_F(GraphTest, PaletteLevelsKeepTheirLowSixBits) {
  // 66 is 64 + 2, and only the 2 fits in six bits.
  SetRGBPalette(3, 66, 36, 30);
  EXPECT_EQ(Graphics().palette[3][0], 2);
  EXPECT_EQ(Graphics().palette[3][1], 36);
  // 0x13 is 19, whose low four bits are 3, so entry 3 changes.
  SetRGBPalette(0x13, 1, 2, 3);  // a 16-colour mode has entries 0 to 15
  EXPECT_EQ(Graphics().palette[3][0], 1);
}

TEST_F(GraphTest, ThinSolidLineIncludesBothEnds) {
  SetColor(4);
  Line(10, 10, 20, 15);
  const auto pixels = PixelsOf(4, 0, 0, 40, 40);
  // The line is wider than high, so it has one pixel for each column from 10 to 20.
  EXPECT_EQ(pixels.size(), 11u);
  EXPECT_EQ(GetPixel(10, 10), 4);
  EXPECT_EQ(GetPixel(20, 15), 4);
}

TEST_F(GraphTest, ThickCentreLineIsThreeRowsOfDashes) {
  SetColor(1);
  SetLineStyle(CenterLn, 2, ThickWidth);
  Line(0, 50, 31, 50);
  for (int y : {49, 50, 51}) {
    std::string row;
    for (int x = 0; x < 32; ++x) row += GetPixel(x, y) == 1 ? '#' : '.';
    // The centre-line pattern 0xFC78, highest bit first, twice.
    EXPECT_EQ(row, "######...####...######...####...") << "row " << y;
  }
  EXPECT_EQ(GetPixel(5, 48), 0);
  EXPECT_EQ(GetPixel(5, 52), 0);
}

TEST_F(GraphTest, ThickSteepLineWidensSideways) {
  SetColor(2);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(100, 10, 100, 20);
  // Eleven rows of three pixels each, from x 99 to 101.
  EXPECT_EQ(PixelsOf(2, 90, 0, 110, 30).size(), 33u);
  EXPECT_EQ(GetPixel(99, 15), 2);
  EXPECT_EQ(GetPixel(101, 15), 2);
}

TEST_F(GraphTest, LinesAreClippedAtTheEdges) {
  SetColor(3);
  Line(-100, 5, 700, 5);
  EXPECT_EQ(PixelsOf(3, 0, 5, 639, 5).size(), 640u);
}

TEST_F(GraphTest, FillEllipseFillsInTheHighestColourAndOutlinesInTheDrawingColour) {
  SetColor(1);
  FillEllipse(100, 100, 5, 5);
  EXPECT_EQ(GetPixel(100, 100), 15);
  EXPECT_EQ(GetPixel(105, 100), 1);
  EXPECT_EQ(GetPixel(95, 100), 1);
  EXPECT_EQ(GetPixel(100, 95), 1);
  EXPECT_EQ(GetPixel(100, 105), 1);
  EXPECT_EQ(GetPixel(106, 100), 0);
  EXPECT_EQ(GetPixel(104, 104), 0);  // outside the circle's rim
}

TEST_F(GraphTest, FillEllipseOfRadiusZeroIsOnePoint) {
  SetColor(1);
  FillEllipse(50, 60, 0, 0);
  // The outline covers the single point, which leaves nothing for the fill colour.
  EXPECT_EQ(PixelsOf(1, 40, 50, 60, 70), (std::vector<std::pair<int, int>>{{50, 60}}));
  EXPECT_TRUE(PixelsOf(15, 40, 50, 60, 70).empty());
}

TEST_F(GraphTest, NestedEllipsesLeaveFillColourOnlyBetweenOutlines) {
  SetColor(1);
  // The largest comes first, since each ellipse is filled and would cover smaller ones drawn
  // before it.
  for (int r = 4; r >= 1; --r) FillEllipse(200, 200, r, r);
  EXPECT_EQ(GetPixel(200, 200), 15);  // centre: inside radius 1, never outlined
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(GetPixel(200 + r, 200), 1) << r;
}

TEST_F(GraphTest, OutTextXYDrawsOnlyTheGlyphsSetPixels) {
  // A row of another colour lies beneath, so pixels the glyphs leave alone can be told from
  // painted ones.
  for (int x = 0; x < 16; ++x) PutPixel(x, 0, 9);
  SetColor(5);
  OutTextXY(0, 0, "\xDB\x01");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(x, y), 5);  // full block
  EXPECT_EQ(GetPixel(8, 0), 9);   // the smiling face's top row is 0x7E: its corner stays
  EXPECT_EQ(GetPixel(9, 0), 5);
  EXPECT_EQ(GetPixel(16, 0), 0);
  EXPECT_EQ(TextWidth("abc"), 24);
}

TEST_F(GraphTest, TextJustificationMovesTheText) {
  SetColor(7);
  // x is now just past the end of the text: one glyph of 8 pixels at 80 covers 72 to 79.
  SetTextJustify(RightText, TopText);
  OutTextXY(80, 10, "\xDB");
  EXPECT_EQ(GetPixel(72, 10), 7);
  EXPECT_EQ(GetPixel(79, 17), 7);
  EXPECT_EQ(GetPixel(80, 10), 0);
  // Two glyphs are 16 pixels wide, so centring on 200 puts them from 192 to 207.
  SetTextJustify(CenterText, TopText);
  OutTextXY(200, 10, "\xDB\xDB");
  EXPECT_EQ(GetPixel(192, 10), 7);
  EXPECT_EQ(GetPixel(207, 10), 7);
  EXPECT_EQ(GetPixel(208, 10), 0);
  TextSettingsType t;
  GetTextSettings(t);
  EXPECT_EQ(t.horiz, CenterText);
  SetTextJustify(7, 7);  // refused
  GetTextSettings(t);
  EXPECT_EQ(t.horiz, CenterText);
}

TEST_F(GraphTest, ImagesRoundTripAndOffScreenPixelsAreZero) {
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) PutPixel(x, y, (x + y) % 16);
  // The rectangle takes in two columns and two rows off the screen, so (0, 0) is stored at offset
  // (2, 2) and lands on (102, 102).
  std::vector<std::uint8_t> image(ImageSize(-2, -2, 4, 4));
  GetImage(-2, -2, 4, 4, image.data());
  ClearDevice();
  PutImage(100, 100, image.data(), CopyPut);
  EXPECT_EQ(GetPixel(100, 100), 0);  // was off the screen
  EXPECT_EQ(GetPixel(101, 101), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(102 + x, 102 + y), (x + y) % 16);
}

TEST_F(GraphTest, PutImageDropsRowsBelowTheScreen) {
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) PutPixel(x, y, 6);
  std::vector<std::uint8_t> image(ImageSize(0, 0, 20, 20));
  GetImage(0, 0, 20, 20, image.data());
  // 479 - 19 is 460, so rows 460 to 479 take 20 of the image's 21 rows.
  PutImage(250, GetMaxY() - 19, image.data(), CopyPut);
  EXPECT_EQ(GetPixel(250, 479), 6);
  EXPECT_EQ(PixelsOf(6, 250, 400, 270, 479).size(), 21u * 20u);
}

TEST_F(GraphTest, SixteenColourImagesPackTwoPixelsAByte) {
  // A row of 21 pixels needs 11 bytes, the last one half used, after 4 bytes for the whole image.
  EXPECT_EQ(ImageSize(0, 0, 20, 20), 4u + 11u * 21u);
  EXPECT_EQ(ImageSize(-10, -10, 10, 10), ImageSize(300, 300, 320, 320));
}

TEST_F(GraphTest, DrawingWithNoModeOpenEndsTheProgram) {
  CloseGraph();
  CloseGraph();  // no effect a second time
  EXPECT_EQ(ExitCodeOf([] { ClearDevice(); }), 1);
  EXPECT_EQ(ConsoleRow(1), "BGI Error: Graphics not initialized (use InitGraph)");
  for (auto call : std::vector<void (*)()>{[] { PutPixel(0, 0, 1); }, [] { GetPixel(0, 0); },
                                           [] { Line(0, 0, 1, 1); }, [] { GetMaxY(); },
                                           [] { OutTextXY(0, 0, "x"); }}) {
    EXPECT_EQ(ExitCodeOf(call), 1);
  }
}

}  // namespace
}  // namespace zot::testing
