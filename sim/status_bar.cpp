#include "sim/status_bar.h"

#include <array>
#include <cstring>
#include <vector>

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace zot {

std::string NumberText;
void* ViewImage = nullptr;
std::size_t ViewImageSize = 0;

namespace {
// Enough full blocks for the widest field.
constexpr std::string_view kFullBlocks = "\xDB\xDB\xDB";

struct NumberField {
  int x;
  // Cells cleared before each drawing. A number longer than its field is drawn in full
  // but cleared only this far, so the cells past the field keep what was drawn there
  // until something draws over them: an age of 1000 that drops to 999 leaves its last
  // 0 standing in the fourth cell.
  int cells;
};
constexpr NumberField kPopulation{10, 3};  // 0 to 500
constexpr NumberField kSpeed{50, 1};       // 0 to 9
constexpr NumberField kWatched{75, 3};     // 0 to 500
constexpr NumberField kAge{110, 3};
constexpr NumberField kSatiety{155, 3};
static_assert(kAge.cells <= static_cast<int>(kFullBlocks.size()) &&
              kSatiety.cells <= static_cast<int>(kFullBlocks.size()));

int StatusRow() { return GetMaxY() - 10; }

void DrawNumber(const NumberField& field, long value) {
  NumberText = IntToStr(value);
  OutTextXY(field.x, StatusRow(), NumberText);
}

void DrawSymbol(int x, char symbol) { OutTextXY(x, StatusRow(), std::string_view(&symbol, 1)); }
}  // namespace

// Drawing the fields again changes no pixel when they would show the same numbers and
// their pixels are still the ones a clearing and drawing left, with nothing drawn in
// between: each field is painted over in full before its number, and the symbols only set
// pixels to their own colours. So the bar keeps the numbers it last drew and its pixels,
// and draws only when either differs. The graphics library counts what is drawn into the
// bar: while nothing is, the pixels need no comparing. Text placed other than from its
// top left corner falls outside those pixels: then the bar is always drawn.
namespace {
bool straightforwardDrawing = false;

// The graphics library's watched areas: the bar's and the view's.
constexpr int kBarArea = 0;
constexpr int kViewArea = 1;

// Up to the end of the last symbol, at 235, and on to a whole number of 8-byte words.
constexpr int kBarColumns = 256;
static_assert(kBarColumns % 8 == 0);
constexpr int kBarRows = 8;

// What decides the bar's pixels besides the ones beneath it.
struct BarKey {
  int width, row, colours;
  std::array<long, 5> numbers;
  bool operator==(const BarKey&) const = default;
};

using BarRows = std::array<std::uint8_t, kBarColumns * kBarRows>;

struct ShownBar {
  bool valid = false;  // the bar's pixels and numbers as a clearing and drawing left them
  BarKey key{};
  std::string lastNumberText;
  BarRows pixels{};
  std::uint64_t drawings = 0;  // the library's count when the pixels were last seen on screen
};
ShownBar shown;
bool clearSkipped = false;
bool clearedWhole = false;  // the last clearing drew with the bar's rows whole on the screen
std::uint64_t drawingsAfterClear = 0;

BarKey CurrentKey() {
  const int w = WatchedZotling;
  const bool inTable = IsSlot(w);  // 0 only while no Zotling lives
  return {
      Graphics().width,
      StatusRow(),
      Graphics().colours,
      {ZotlingCount, TickDelay, WatchedZotling, inTable ? Age[w] : 0, inTable ? Satiety[w] : 0}};
}

// The bar's rows on the screen, or nullptr where they do not lie whole on it or text is
// placed other than from its top left corner.
const std::uint8_t* BarPixels() {
  if (straightforwardDrawing) return nullptr;
  TextSettingsType text;
  GetTextSettings(text);
  const GraphicsScreen& s = Graphics();
  const int row = StatusRow();
  if (text.horiz != LeftText || text.vert != TopText || row < 0 || row + kBarRows > s.height ||
      s.width < kBarColumns) {
    return nullptr;
  }
  return &s.pixels[static_cast<std::size_t>(row) * s.width];
}

// Word by word: a library memcmp may go byte by byte, as the web build's does.
bool RowEquals(const std::uint8_t* row, const std::uint8_t* kept) {
  for (int x = 0; x < kBarColumns; x += 8) {
    std::uint64_t shownWord, keptWord;
    std::memcpy(&shownWord, row + x, 8);
    std::memcpy(&keptWord, kept + x, 8);
    if (shownWord != keptWord) return false;
  }
  return true;
}

bool BarEquals(const std::uint8_t* pixels, const BarRows& kept) {
  const int width = Graphics().width;
  for (int y = 0; y < kBarRows; ++y) {
    if (!RowEquals(pixels + static_cast<std::size_t>(y) * width,
                   &kept[static_cast<std::size_t>(y) * kBarColumns])) {
      return false;
    }
  }
  return true;
}

void CopyBar(const std::uint8_t* pixels, BarRows& kept) {
  const int width = Graphics().width;
  for (int y = 0; y < kBarRows; ++y) {
    std::memcpy(&kept[static_cast<std::size_t>(y) * kBarColumns],
                pixels + static_cast<std::size_t>(y) * width, kBarColumns);
  }
}

// Where the current Zotling stands, which Tick plots between the clearing and the drawing:
// the plot reads the pixel it covers, and on the bar that is what the clearing left there.
bool CurrentZotlingOnBar() {
  const int i = CurrentZotling;
  if (!IsSlot(i)) return false;
  const int row = StatusRow();
  return PosY[i] >= row && PosY[i] < row + kBarRows && PosX[i] >= 0 && PosX[i] < kBarColumns;
}

bool BarUnchanged() {
  const std::uint8_t* pixels = shown.valid ? BarPixels() : nullptr;
  if (pixels == nullptr || !(CurrentKey() == shown.key)) return false;
  const std::uint64_t drawings = DrawingsInWatchedArea(kBarArea);
  if (drawings != shown.drawings) {
    if (!BarEquals(pixels, shown.pixels)) return false;
    shown.drawings = drawings;
  }
  return true;
}

// The last capture of the view: its square, the screen it read, the drawings in the square
// up to it and the image it gave. With the same square of the same screen, no drawing in
// it since and the image still as it was, a capture would copy the same bytes again.
struct ViewSquare {
  int x, y;
  int width, height, colours;  // of the screen
  bool operator==(const ViewSquare&) const = default;
};

ViewSquare SquareAround(int x, int y) {
  const GraphicsScreen& screen = Graphics();
  return {x, y, screen.width, screen.height, screen.colours};
}

struct ViewCapture {
  bool valid = false;
  ViewSquare square{};
  std::uint64_t drawings = 0;
  std::vector<std::uint8_t> image;

  bool Holds(const ViewSquare& now) const {
    return valid && square == now && DrawingsInWatchedArea(kViewArea) == drawings &&
           image.size() == ViewImageSize &&
           std::memcmp(image.data(), ViewImage, ViewImageSize) == 0;
  }
};
ViewCapture captured;
}  // namespace

void UseStraightforwardDrawing(bool straightforward) {
  straightforwardDrawing = straightforward;
  shown.valid = false;
  captured.valid = false;
}

void ClearStatusFields() {
  SetColor(0);
  // Only a Zotling that the bottom border's test did not meet stands on the bar: one moved
  // into the slot by a later removal, or one beyond the live count when nobody is left to
  // move in. Its plot reads what the clearing left, so the clearing is made.
  clearSkipped = !CurrentZotlingOnBar() && BarUnchanged();
  if (clearSkipped) return;
  shown.valid = false;
  clearedWhole = BarPixels() != nullptr;
  if (clearedWhole) {
    WatchScreenArea(kBarArea, 0, StatusRow(), kBarColumns - 1, StatusRow() + kBarRows - 1);
  }
  for (const NumberField& field : {kPopulation, kSpeed, kWatched, kAge, kSatiety}) {
    OutTextXY(field.x, StatusRow(), kFullBlocks.substr(0, static_cast<std::size_t>(field.cells)));
  }
  drawingsAfterClear = DrawingsInWatchedArea(kBarArea);
}

void DrawStatusFields() {
  if (clearSkipped && BarUnchanged()) {
    SetColor(5);
    NumberText = shown.lastNumberText;
    return;
  }
  // Kept only when nothing was drawn into the bar since its clearing.
  const bool pure = !clearSkipped && clearedWhole && BarPixels() != nullptr &&
                    DrawingsInWatchedArea(kBarArea) == drawingsAfterClear;
  shown.valid = false;
  const int w = WatchedZotling;
  const bool inTable = IsSlot(w);  // 0 only while no Zotling lives
  SetColor(15);
  DrawSymbol(0, 1);
  DrawNumber(kPopulation, ZotlingCount);
  SetColor(8);
  DrawSymbol(40, 29);
  DrawNumber(kSpeed, TickDelay);
  SetColor(5);
  DrawSymbol(65, '#');
  DrawNumber(kWatched, WatchedZotling);
  DrawSymbol(100, 3);
  DrawNumber(kAge, inTable ? Age[w] : 0);
  DrawSymbol(145, 5);
  DrawNumber(kSatiety, inTable ? Satiety[w] : 0);
  DrawSymbol(235, 26);
  if (pure) {
    shown.valid = true;
    shown.key = CurrentKey();
    shown.lastNumberText = NumberText;
    CopyBar(BarPixels(), shown.pixels);
    shown.drawings = DrawingsInWatchedArea(kBarArea);
  }
}

void CaptureView() {
  const int w = WatchedZotling;
  const bool inTable = IsSlot(w);
  const int x = inTable ? PosX[w] : 0;
  const int y = inTable ? PosY[w] : 0;
  const std::size_t size = ImageSize(x - 10, y - 10, x + 10, y + 10);
  if (ViewImage == nullptr || size != ViewImageSize) {
    FreeMem(ViewImage, ViewImageSize);
    ViewImage = nullptr;
    ViewImage = GetMem(size);
    ViewImageSize = size;
    captured.valid = false;  // a new block holds nothing yet
  }
  const ViewSquare square = SquareAround(x, y);
  if (!straightforwardDrawing && captured.Holds(square)) return;
  WatchScreenArea(kViewArea, x - 10, y - 10, x + 10, y + 10);
  GetImage(x - 10, y - 10, x + 10, y + 10, ViewImage);
  const auto* image = static_cast<const std::uint8_t*>(ViewImage);
  captured.valid = true;
  captured.square = square;
  captured.drawings = DrawingsInWatchedArea(kViewArea);
  captured.image.assign(image, image + ViewImageSize);
}

}  // namespace zot
