#include <functional>
#include <vector>

#include "gfx/fonts.h"
#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

class StatusBarTest : public SimTest {
 protected:
  static constexpr int kRow = 469;  // GetMaxY - 10 on the 480-row screen

  // Whether the 8 x 8 cell at x shows exactly the glyph in the colour, on colour 0.
  static bool CellShows(int x, unsigned char ch, int colour) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const bool set = kFont8x8[ch][row] & (0x80 >> col);
        if (GetPixel(x + col, kRow + row) != (set ? colour : 0)) return false;
      }
    return true;
  }
  static bool TextShows(int x, const std::string& text, int colour) {
    for (std::size_t k = 0; k < text.size(); ++k)
      if (!CellShows(x + 8 * static_cast<int>(k), static_cast<unsigned char>(text[k]), colour))
        return false;
    return true;
  }
  static void Refresh() {
    ClearStatusFields();
    DrawStatusFields();
  }
};

TEST_F(StatusBarTest, SymbolsAndNumbersStandInTheirColours) {
  Live({{.satiety = -80, .age = 300}, {}});
  Creatures().WatchedZotling = 1;
  Creatures().TickDelay = 7;
  Refresh();
  EXPECT_TRUE(TextShows(0, "\x01", 15));
  EXPECT_TRUE(TextShows(10, "2", 15));
  EXPECT_TRUE(TextShows(40, "\x1d", 8));
  EXPECT_TRUE(TextShows(50, "7", 8));
  EXPECT_TRUE(TextShows(65, "#", 5));
  EXPECT_TRUE(TextShows(75, "1", 5));
  EXPECT_TRUE(TextShows(100, "\x03", 5));
  EXPECT_TRUE(TextShows(110, "300", 5));
  EXPECT_TRUE(TextShows(145, "\x05", 5));
  EXPECT_TRUE(TextShows(155, "-80", 5));
  EXPECT_TRUE(TextShows(235, "\x1a", 5));
  EXPECT_EQ(Creatures().NumberText, "-80");
}

// Each field is cleared only as wide as its three cells (the speed's one): a shorter number
// leaves those cells clear, and the digits of a longer one past them stay on the screen.
TEST_F(StatusBarTest, ShrinkingNumbersAreClearedOnlyAcrossTheirField) {
  struct Case {
    const char* name;
    int x;
    std::int16_t* field;
    std::int16_t before, after;
    std::string shown;
    std::string leftPastTheField;  // the old number's cells from the fourth on
  };
  Live({{}});
  Creatures().WatchedZotling = 1;
  const Case cases[] = {
      {"population", 10, &Creatures().ZotlingCount, 500, 99, "99", ""},
      {"age", 110, &Creatures().Age[1], 1000, 999, "999", "0"},
      {"satiety", 155, &Creatures().Satiety[1], -1234, 5, "5", "34"},
  };
  for (const Case& c : cases) {
    ClearDevice();
    *c.field = c.before;
    Refresh();
    *c.field = c.after;
    Refresh();
    EXPECT_TRUE(TextShows(c.x, c.shown, c.x == 10 ? 15 : 5)) << c.name;
    const int end = c.x + 8 * static_cast<int>(c.shown.size());
    for (int x = end; x < c.x + 24; ++x)
      for (int y = kRow; y < kRow + 8; ++y) EXPECT_EQ(GetPixel(x, y), 0) << c.name << " at " << x;
    EXPECT_TRUE(TextShows(c.x + 24, c.leftPastTheField, 5)) << c.name;
  }
}

TEST_F(StatusBarTest, ViewOfAZotlingNearTheCornerHoldsZeroOffTheScreen) {
  Live({{.x = 5, .y = 5}});
  Creatures().WatchedZotling = 1;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) PutPixel(x, y, 3);
  PutPixel(5, 5, 9);
  CaptureView();
  ASSERT_NE(Creatures().ViewImage, nullptr);
  EXPECT_EQ(Creatures().ViewImageSize, ImageSize(0, 0, 20, 20));
  PutImage(300, 300, Creatures().ViewImage, CopyPut);
  EXPECT_EQ(GetPixel(310, 310), 9);  // the watched pixel in the middle
  EXPECT_EQ(GetPixel(300, 300), 0);  // (-5, -5)
  EXPECT_EQ(GetPixel(304, 305), 0);  // (-1, 0)
  EXPECT_EQ(GetPixel(305, 305), 3);  // (0, 0)
  EXPECT_EQ(GetPixel(320, 320), 3);  // (15, 15)
  void* const block = Creatures().ViewImage;
  CaptureView();
  EXPECT_EQ(Creatures().ViewImage, block);  // the same buffer while the mode stays
}

// A capture with nothing drawn since the last one may keep the image; whatever changed the
// square, its place or the image in between, the view is the square as it is now.
TEST_F(StatusBarTest, ViewIsTheSquareAsItIsWhateverChangedSinceTheLastCapture) {
  Live({{.x = 50, .y = 50}});
  Creatures().WatchedZotling = 1;
  const auto viewNow = [] {
    std::vector<std::uint8_t> image(ImageSize(0, 0, 20, 20));
    GetImage(Creatures().PosX[1] - 10, Creatures().PosY[1] - 10, Creatures().PosX[1] + 10,
             Creatures().PosY[1] + 10, image.data());
    return image;
  };
  const auto view = [] {
    const auto* bytes = static_cast<const std::uint8_t*>(Creatures().ViewImage);
    return std::vector<std::uint8_t>(bytes, bytes + Creatures().ViewImageSize);
  };
  const std::function<void()> changes[] = {
      [] {},                           // nothing
      [] { PutPixel(45, 55, 7); },     // a pixel inside the square
      [] { PutPixel(200, 200, 7); },   // one outside it
      [] { SetPosition(1, 52, 49); },  // the Zotling moved
      [] { OutTextXY(40, 40, "x"); },  // text over it
      [] {
        static_cast<std::uint8_t*>(Creatures().ViewImage)[20] ^= 0xFF;
      },  // the image written over
  };
  for (const auto& change : changes) {
    CaptureView();
    change();
    CaptureView();
    EXPECT_EQ(view(), viewNow());
  }
}

}  // namespace
}  // namespace zot::testing
