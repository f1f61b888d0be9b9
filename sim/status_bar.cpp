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

// GetMaxY() - 10, of the world at hand.
int StatusRow(const PlatformWorld& world) {
  if (!world.graph.screen.open) graph_internal::ModeNotOpen();
  return world.graph.screen.height - 1 - 10;
}
int StatusRow() { return StatusRow(Platform()); }

void DrawNumber(const NumberField& field, long value) {
  CreatureWorld& world = Creatures();
  world.NumberText = IntToStr(value);
  OutTextXY(field.x, StatusRow(), world.NumberText);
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

BarKey CurrentKey(const CreatureWorld& world) {
  const int w = world.WatchedZotling;
  const bool inTable = IsSlot(w);  // 0 only while no Zotling lives
  return {world.graph.screen.width,
          StatusRow(world),
          world.graph.screen.colours,
          {world.ZotlingCount, world.TickDelay, world.WatchedZotling, inTable ? world.Age[w] : 0,
           inTable ? world.Satiety[w] : 0}};
}

// The bar's rows on the screen, or nullptr where they do not lie whole on it or text is
// placed other than from its top left corner.
const std::uint8_t* BarPixels(const CreatureWorld& world) {
  if (world.statusBar.straightforwardDrawing) return nullptr;
  if (!world.graph.screen.open) graph_internal::ModeNotOpen();  // as reading the settings does
  const TextSettingsType& text = world.graph.text;
  const GraphicsScreen& s = world.graph.screen;
  const int row = StatusRow(world);
  if (text.horiz != LeftText || text.vert != TopText || row < 0 || row + kBarRows > s.height ||
      s.width < kBarColumns) {
    return nullptr;
  }
  return &s.pixels[static_cast<std::size_t>(row) * s.width];
}

// Word by word: a library memcmp may go byte by byte, as the web build's does.
bool BytesEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t aWord, bWord;
    std::memcpy(&aWord, a + i, 8);
    std::memcpy(&bWord, b + i, 8);
    if (aWord != bWord) return false;
  }
  for (; i < count; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool RowEquals(const std::uint8_t* row, const std::uint8_t* kept) {
  return BytesEqual(row, kept, kBarColumns);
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
  CreatureWorld& world = Creatures();
  const int i = world.CurrentZotling;
  if (!IsSlot(i)) return false;
  const int row = StatusRow();
  return world.PosY[i] >= row && world.PosY[i] < row + kBarRows && world.PosX[i] >= 0 &&
         world.PosX[i] < kBarColumns;
}

bool BarUnchanged() {
  CreatureWorld& world = Creatures();
  StatusBarCache& bar = world.statusBar;
  const std::uint8_t* pixels = bar.shown.valid ? BarPixels(world) : nullptr;
  if (pixels == nullptr || !(CurrentKey(world) == bar.shown.key)) return false;
  const std::uint64_t drawings = DrawingsInWatchedArea(kBarArea);
  if (drawings != bar.shown.drawings) {
    if (!BarEquals(pixels, bar.shown.pixels)) return false;
    bar.shown.drawings = drawings;
  }
  return true;
}

bool Holds(const ViewCapture& capture, const ViewSquare& now) {
  CreatureWorld& world = Creatures();
  return capture.valid && capture.square == now &&
         DrawingsInWatchedArea(kViewArea) == capture.drawings &&
         capture.image.size() == world.ViewImageSize &&
         BytesEqual(capture.image.data(), static_cast<const std::uint8_t*>(world.ViewImage),
                    world.ViewImageSize);
}

ViewSquare SquareAround(int x, int y) {
  const GraphicsScreen& screen = Graphics();
  return {x, y, screen.width, screen.height, screen.colours};
}

}  // namespace

void UseStraightforwardDrawing(bool straightforward) {
  StatusBarCache& bar = Bar();
  bar.straightforwardDrawing = straightforward;
  bar.shown.valid = false;
  bar.captured.valid = false;
}

void ClearStatusFields() {
  CreatureWorld& world = Creatures();
  StatusBarCache& bar = world.statusBar;
  SetColor(0);
  // Only a Zotling that the bottom border's test did not meet stands on the bar: one moved
  // into the slot by a later removal, or one beyond the live count when nobody is left to
  // move in. Its plot reads what the clearing left, so the clearing is made.
  bar.clearSkipped = !CurrentZotlingOnBar() && BarUnchanged();
  if (bar.clearSkipped) return;
  bar.shown.valid = false;
  bar.clearedWhole = BarPixels(world) != nullptr;
  if (bar.clearedWhole) {
    WatchScreenArea(kBarArea, 0, StatusRow(), kBarColumns - 1, StatusRow() + kBarRows - 1);
  }
  for (const NumberField& field : {kPopulation, kSpeed, kWatched, kAge, kSatiety}) {
    OutTextXY(field.x, StatusRow(), kFullBlocks.substr(0, static_cast<std::size_t>(field.cells)));
  }
  bar.drawingsAfterClear = DrawingsInWatchedArea(kBarArea);
}

void DrawStatusFields() {
  CreatureWorld& world = Creatures();
  StatusBarCache& bar = world.statusBar;
  if (bar.clearSkipped && BarUnchanged()) {
    SetColor(5);
    world.NumberText = bar.shown.lastNumberText;
    return;
  }
  // Kept only when nothing was drawn into the bar since its clearing.
  const bool pure = !bar.clearSkipped && bar.clearedWhole && BarPixels(world) != nullptr &&
                    DrawingsInWatchedArea(kBarArea) == bar.drawingsAfterClear;
  bar.shown.valid = false;
  const int w = world.WatchedZotling;
  const bool inTable = IsSlot(w);  // 0 only while no Zotling lives
  SetColor(15);
  DrawSymbol(0, 1);
  DrawNumber(kPopulation, world.ZotlingCount);
  SetColor(8);
  DrawSymbol(40, 29);
  DrawNumber(kSpeed, world.TickDelay);
  SetColor(5);
  DrawSymbol(65, '#');
  DrawNumber(kWatched, world.WatchedZotling);
  DrawSymbol(100, 3);
  DrawNumber(kAge, inTable ? world.Age[w] : 0);
  DrawSymbol(145, 5);
  DrawNumber(kSatiety, inTable ? world.Satiety[w] : 0);
  DrawSymbol(235, 26);
  if (pure) {
    bar.shown.valid = true;
    bar.shown.key = CurrentKey(world);
    bar.shown.lastNumberText = world.NumberText;
    CopyBar(BarPixels(world), bar.shown.pixels);
    bar.shown.drawings = DrawingsInWatchedArea(kBarArea);
  }
}

void CaptureView() {
  StatusBarCache& bar = Bar();
  CreatureWorld& world = Creatures();
  const int w = world.WatchedZotling;
  const bool inTable = IsSlot(w);
  const int x = inTable ? world.PosX[w] : 0;
  const int y = inTable ? world.PosY[w] : 0;
  const std::size_t size = ImageSize(x - 10, y - 10, x + 10, y + 10);
  if (world.ViewImage == nullptr || size != world.ViewImageSize) {
    FreeMem(world.ViewImage, world.ViewImageSize);
    world.ViewImage = nullptr;
    world.ViewImage = GetMem(size);
    world.ViewImageSize = size;
    bar.captured.valid = false;  // a new block holds nothing yet
  }
  const ViewSquare square = SquareAround(x, y);
  if (!bar.straightforwardDrawing && Holds(bar.captured, square)) return;
  WatchScreenArea(kViewArea, x - 10, y - 10, x + 10, y + 10);
  GetImage(x - 10, y - 10, x + 10, y + 10, world.ViewImage);
  const auto* image = static_cast<const std::uint8_t*>(world.ViewImage);
  bar.captured.valid = true;
  bar.captured.square = square;
  bar.captured.drawings = DrawingsInWatchedArea(kViewArea);
  bar.captured.image.assign(image, image + world.ViewImageSize);
}

}  // namespace zot
