#include "sim/status_bar.h"

#include <array>
#include <cstring>
#include <vector>

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "sim/creature_world.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace zot {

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
  Creatures().NumberText = IntToStr(value);
  OutTextXY(field.x, StatusRow(), Creatures().NumberText);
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
using namespace status_bar_internal;

StatusBarCache& Bar() { return Creatures().statusBar; }

// The graphics library's watched areas: the bar's and the view's.
constexpr int kBarArea = 0;
constexpr int kViewArea = 1;

BarKey CurrentKey() {
  const int w = Creatures().WatchedZotling;
  const bool inTable = IsSlot(w);  // 0 only while no Zotling lives
  return {Graphics().width,
          StatusRow(),
          Graphics().colours,
          {Creatures().ZotlingCount, Creatures().TickDelay, Creatures().WatchedZotling,
           inTable ? Creatures().Age[w] : 0, inTable ? Creatures().Satiety[w] : 0}};
}

// The bar's rows on the screen, or nullptr where they do not lie whole on it or text is
// placed other than from its top left corner.
const std::uint8_t* BarPixels() {
  if (Bar().straightforwardDrawing) return nullptr;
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
  const int i = Creatures().CurrentZotling;
  if (!IsSlot(i)) return false;
  const int row = StatusRow();
  return Creatures().PosY[i] >= row && Creatures().PosY[i] < row + kBarRows &&
         Creatures().PosX[i] >= 0 && Creatures().PosX[i] < kBarColumns;
}

bool BarUnchanged() {
  const std::uint8_t* pixels = Bar().shown.valid ? BarPixels() : nullptr;
  if (pixels == nullptr || !(CurrentKey() == Bar().shown.key)) return false;
  const std::uint64_t drawings = DrawingsInWatchedArea(kBarArea);
  if (drawings != Bar().shown.drawings) {
    if (!BarEquals(pixels, Bar().shown.pixels)) return false;
    Bar().shown.drawings = drawings;
  }
  return true;
}

bool Holds(const ViewCapture& capture, const ViewSquare& now) {
  return capture.valid && capture.square == now &&
         DrawingsInWatchedArea(kViewArea) == capture.drawings &&
         capture.image.size() == Creatures().ViewImageSize &&
         std::memcmp(capture.image.data(), Creatures().ViewImage, Creatures().ViewImageSize) == 0;
}

ViewSquare SquareAround(int x, int y) {
  const GraphicsScreen& screen = Graphics();
  return {x, y, screen.width, screen.height, screen.colours};
}

}  // namespace

void UseStraightforwardDrawing(bool straightforward) {
  Bar().straightforwardDrawing = straightforward;
  Bar().shown.valid = false;
  Bar().captured.valid = false;
}

void ClearStatusFields() {
  SetColor(0);
  // Only a Zotling that the bottom border's test did not meet stands on the bar: one moved
  // into the slot by a later removal, or one beyond the live count when nobody is left to
  // move in. Its plot reads what the clearing left, so the clearing is made.
  Bar().clearSkipped = !CurrentZotlingOnBar() && BarUnchanged();
  if (Bar().clearSkipped) return;
  Bar().shown.valid = false;
  Bar().clearedWhole = BarPixels() != nullptr;
  if (Bar().clearedWhole) {
    WatchScreenArea(kBarArea, 0, StatusRow(), kBarColumns - 1, StatusRow() + kBarRows - 1);
  }
  for (const NumberField& field : {kPopulation, kSpeed, kWatched, kAge, kSatiety}) {
    OutTextXY(field.x, StatusRow(), kFullBlocks.substr(0, static_cast<std::size_t>(field.cells)));
  }
  Bar().drawingsAfterClear = DrawingsInWatchedArea(kBarArea);
}

void DrawStatusFields() {
  if (Bar().clearSkipped && BarUnchanged()) {
    SetColor(5);
    Creatures().NumberText = Bar().shown.lastNumberText;
    return;
  }
  // Kept only when nothing was drawn into the bar since its clearing.
  const bool pure = !Bar().clearSkipped && Bar().clearedWhole && BarPixels() != nullptr &&
                    DrawingsInWatchedArea(kBarArea) == Bar().drawingsAfterClear;
  Bar().shown.valid = false;
  const int w = Creatures().WatchedZotling;
  const bool inTable = IsSlot(w);  // 0 only while no Zotling lives
  SetColor(15);
  DrawSymbol(0, 1);
  DrawNumber(kPopulation, Creatures().ZotlingCount);
  SetColor(8);
  DrawSymbol(40, 29);
  DrawNumber(kSpeed, Creatures().TickDelay);
  SetColor(5);
  DrawSymbol(65, '#');
  DrawNumber(kWatched, Creatures().WatchedZotling);
  DrawSymbol(100, 3);
  DrawNumber(kAge, inTable ? Creatures().Age[w] : 0);
  DrawSymbol(145, 5);
  DrawNumber(kSatiety, inTable ? Creatures().Satiety[w] : 0);
  DrawSymbol(235, 26);
  if (pure) {
    Bar().shown.valid = true;
    Bar().shown.key = CurrentKey();
    Bar().shown.lastNumberText = Creatures().NumberText;
    CopyBar(BarPixels(), Bar().shown.pixels);
    Bar().shown.drawings = DrawingsInWatchedArea(kBarArea);
  }
}

void CaptureView() {
  const int w = Creatures().WatchedZotling;
  const bool inTable = IsSlot(w);
  const int x = inTable ? Creatures().PosX[w] : 0;
  const int y = inTable ? Creatures().PosY[w] : 0;
  const std::size_t size = ImageSize(x - 10, y - 10, x + 10, y + 10);
  if (Creatures().ViewImage == nullptr || size != Creatures().ViewImageSize) {
    FreeMem(Creatures().ViewImage, Creatures().ViewImageSize);
    Creatures().ViewImage = nullptr;
    Creatures().ViewImage = GetMem(size);
    Creatures().ViewImageSize = size;
    Bar().captured.valid = false;  // a new block holds nothing yet
  }
  const ViewSquare square = SquareAround(x, y);
  if (!Bar().straightforwardDrawing && Holds(Bar().captured, square)) return;
  WatchScreenArea(kViewArea, x - 10, y - 10, x + 10, y + 10);
  GetImage(x - 10, y - 10, x + 10, y + 10, Creatures().ViewImage);
  const auto* image = static_cast<const std::uint8_t*>(Creatures().ViewImage);
  Bar().captured.valid = true;
  Bar().captured.square = square;
  Bar().captured.drawings = DrawingsInWatchedArea(kViewArea);
  Bar().captured.image.assign(image, image + Creatures().ViewImageSize);
}

}  // namespace zot
