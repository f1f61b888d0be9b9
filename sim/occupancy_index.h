#pragma once
// Where the Zotlings stand, for the searches of a slot at a point: a list of slots for each
// cell of the field, kept as positions change.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "sim/slot_array.h"

namespace zot::occupancy_internal {

// One cell a pixel over the largest screen and a margin around it; the few slots that
// stand farther out are kept in one list of their own.
constexpr int kLeft = -64;
constexpr int kTop = -64;
constexpr int kWidth = 1024 + 128;
constexpr int kHeight = 768 + 128;
constexpr int kOutside = -1;

// The cells' block, of zeros from the start: a block this large comes to the program as pages
// of zeros that the system gives only when touched, so that a world does not write 2 MB at
// its start, of which a run touches the screen's part only.
struct FreeCells {
  void operator()(std::int16_t* cells) const { std::free(cells); }
};
inline std::unique_ptr<std::int16_t[], FreeCells> ZeroCells() {
  void* block = std::calloc(static_cast<std::size_t>(kWidth) * kHeight, sizeof(std::int16_t));
  if (block == nullptr) throw std::bad_alloc();
  return std::unique_ptr<std::int16_t[], FreeCells>(static_cast<std::int16_t*>(block));
}

struct Index {
  // Slots of a cell form a list in ascending order: the cell holds its first slot, each
  // slot the next one (0 ends a list). The cells take 2 MB.
  std::unique_ptr<std::int16_t[], FreeCells> firstInCell = ZeroCells();
  std::int16_t nextInCell[kSlots] = {};
  int cellOf[kSlots] = {};  // kOutside also for slot 0, which is never filed
  std::int16_t firstOutside = 0;

  // Every slot of a new world's table, all zeros, stands at 0, 0.
  Index() {
    for (int& cell : cellOf) cell = kOutside;
    for (int slot = MaxZotlings; slot >= 1; --slot) File(slot, 0, 0);
  }

  static int CellAt(int x, int y) {
    const int cx = x - kLeft;
    const int cy = y - kTop;
    if (cx < 0 || cy < 0 || cx >= kWidth || cy >= kHeight) return kOutside;
    return cy * kWidth + cx;
  }

  std::int16_t& Head(int cell) { return cell == kOutside ? firstOutside : firstInCell[cell]; }
  std::int16_t Head(int cell) const { return cell == kOutside ? firstOutside : firstInCell[cell]; }

  void File(int slot, int x, int y) {
    const int cell = CellAt(x, y);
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

}  // namespace zot::occupancy_internal
