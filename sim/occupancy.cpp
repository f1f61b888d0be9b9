#include "sim/occupancy.h"

#include "sim/zotling_table.h"

namespace zot {

namespace {
// One cell a pixel over the largest screen and a margin around it; the few slots that
// stand farther out are kept in one list of their own.
constexpr int kLeft = -64;
constexpr int kTop = -64;
constexpr int kWidth = 1024 + 128;
constexpr int kHeight = 768 + 128;
constexpr int kOutside = -1;

bool straightforward = false;

struct Index {
  // Slots of a cell form a list in ascending order: the cell holds its first slot, each
  // slot the next one (0 ends a list). The cells, 2 MB, are static storage rather than
  // allocated, so that making the index before the program starts cannot run out of memory.
  std::int16_t firstInCell[kWidth * kHeight] = {};
  std::int16_t nextInCell[kSlots] = {};
  int cellOf[kSlots] = {};  // kOutside also for slot 0, which is never filed
  std::int16_t firstOutside = 0;

  Index() {
    for (int& cell : cellOf) cell = kOutside;
    for (int slot = MaxZotlings; slot >= 1; --slot) File(slot);
  }

  static int CellAt(int x, int y) {
    const int cx = x - kLeft;
    const int cy = y - kTop;
    if (cx < 0 || cy < 0 || cx >= kWidth || cy >= kHeight) return kOutside;
    return cy * kWidth + cx;
  }

  std::int16_t& Head(int cell) { return cell == kOutside ? firstOutside : firstInCell[cell]; }

  void File(int slot) {
    const int cell = CellAt(PosX[slot], PosY[slot]);
    cellOf[slot] = cell;
    std::int16_t* link = &Head(cell);
    while (*link != 0 && *link < slot) link = &nextInCell[*link];
    nextInCell[slot] = *link;
    *link = static_cast<std::int16_t>(slot);
  }

  void Unfile(int slot) {
    std::int16_t* link = &Head(cellOf[slot]);
    while (*link != slot) link = &nextInCell[*link];
    *link = nextInCell[slot];
  }
};

// Built before the program starts (the table it files is all zeros then) rather than at
// first use: a guarded first use would put a call that can throw in every search, which
// the web build pays for in each of them.
Index theIndex;

Index& TheIndex() { return theIndex; }

bool At(int slot, std::int16_t x, std::int16_t y) { return PosX[slot] == x && PosY[slot] == y; }

// The positions of slots 1 to 500 as plain arrays, from index 0, for the references' loops
// over every slot: their bounds keep them within the table, where a checked access of each
// slot cost the checked builds more than the comparison itself.
struct Positions {
  const std::int16_t* x = PosX.FirstSlot();
  const std::int16_t* y = PosY.FirstSlot();
  [[gnu::always_inline]] bool At(int slot, std::int16_t px, std::int16_t py) const {
    return x[slot - 1] == px && y[slot - 1] == py;
  }
};

int Top(std::int16_t limit) { return limit > MaxZotlings ? MaxZotlings : limit; }
}  // namespace

void SetPosition(int slot, std::int16_t x, std::int16_t y) {
  Index& index = TheIndex();
  index.Unfile(slot);
  PosX[slot] = x;
  PosY[slot] = y;
  index.File(slot);
}

void RebuildOccupancy() {
  Index& index = TheIndex();
  for (int slot = 1; slot <= MaxZotlings; ++slot) {
    index.Head(index.cellOf[slot]) = 0;  // each list is emptied from where it was filed
  }
  // Filed from the highest slot down, each lands at the head of its list at once.
  for (int slot = MaxZotlings; slot >= 1; --slot) index.File(slot);
}

void UseStraightforwardSearch(bool on) { straightforward = on; }

std::int16_t HighestSlotAtStraightforward(std::int16_t x, std::int16_t y, std::int16_t limit) {
  const Positions positions;
  std::int16_t last = 0;  // every slot is compared, in ascending order; the last hit counts
  for (int j = 1; j <= Top(limit); ++j) {
    if (positions.At(j, x, y)) last = static_cast<std::int16_t>(j);
  }
  return last;
}

std::int16_t NextSlotAtStraightforward(std::int16_t x, std::int16_t y, std::int16_t after,
                                       std::int16_t limit) {
  const Positions positions;
  for (int j = after < 0 ? 1 : after + 1; j <= Top(limit); ++j) {
    if (positions.At(j, x, y)) return static_cast<std::int16_t>(j);
  }
  return 0;
}

std::int16_t HighestSlotAt(std::int16_t x, std::int16_t y, std::int16_t limit) noexcept {
  if (straightforward) return HighestSlotAtStraightforward(x, y, limit);
  Index& index = TheIndex();
  const int cell = Index::CellAt(x, y);
  std::int16_t best = 0;
  for (std::int16_t s = index.Head(cell); s != 0 && s <= limit; s = index.nextInCell[s]) {
    if (cell != kOutside || At(s, x, y)) best = s;
  }
  return best;
}

std::int16_t NextSlotAt(std::int16_t x, std::int16_t y, std::int16_t after, std::int16_t limit) {
  if (straightforward) return NextSlotAtStraightforward(x, y, after, limit);
  Index& index = TheIndex();
  const int cell = Index::CellAt(x, y);
  for (std::int16_t s = index.Head(cell); s != 0 && s <= limit; s = index.nextInCell[s]) {
    if (s > after && (cell != kOutside || At(s, x, y))) return s;
  }
  return 0;
}

}  // namespace zot
