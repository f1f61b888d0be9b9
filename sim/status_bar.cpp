#include "sim/status_bar.h"

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace zot {

std::string NumberText;
void* ViewImage = nullptr;
std::size_t ViewImageSize = 0;

namespace {
constexpr char kFullBlock = static_cast<char>(219);

struct NumberField {
  int x;
  // Cells cleared before each drawing: wide enough for the longest number the field can
  // show, so that no digit of an earlier, longer number stays behind.
  int cells;
};
constexpr NumberField kPopulation{10, 3};  // 0 to 500
constexpr NumberField kSpeed{50, 1};       // 0 to 9
constexpr NumberField kWatched{75, 3};     // 0 to 500
constexpr NumberField kAge{110, 6};        // any 16-bit number, "-32768" at the most
constexpr NumberField kSatiety{155, 6};

int StatusRow() { return GetMaxY() - 10; }

void DrawNumber(const NumberField& field, long value) {
  NumberText = IntToStr(value);
  OutTextXY(field.x, StatusRow(), NumberText);
}

void DrawSymbol(int x, char symbol) { OutTextXY(x, StatusRow(), std::string_view(&symbol, 1)); }
}  // namespace

void ClearStatusFields() {
  SetColor(0);
  for (const NumberField& field : {kPopulation, kSpeed, kWatched, kAge, kSatiety}) {
    OutTextXY(field.x, StatusRow(), std::string(static_cast<std::size_t>(field.cells), kFullBlock));
  }
}

void DrawStatusFields() {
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
  }
  GetImage(x - 10, y - 10, x + 10, y + 10, ViewImage);
}

}  // namespace zot
