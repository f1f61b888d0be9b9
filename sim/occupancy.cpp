#include "sim/occupancy.h"

#include "sim/creature_world.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
using occupancy_internal::Index;
using occupancy_internal::kOutside;

bool At(const CreatureWorld& world, int slot, std::int16_t x, std::int16_t y) {
  return world.PosX[slot] == x && world.PosY[slot] == y;
}

// The positions of slots 1 to 500 as plain arrays, from index 0, for the references' loops
// over every slot: their bounds keep them within the table, where a checked access of each
// slot cost the checked builds more than the comparison itself.
struct Positions {
  const std::int16_t* x = Creatures().PosX.FirstSlot();
  const std::int16_t* y = Creatures().PosY.FirstSlot();
  [[gnu::always_inline]] bool At(int slot, std::int16_t px, std::int16_t py) const {
    return x[slot - 1] == px && y[slot - 1] == py;
  }
};

int Top(std::int16_t limit) { return limit > MaxZotlings ? MaxZotlings : limit; }
}  // namespace

void SetPosition(int slot, std::int16_t x, std::int16_t y) {
  CreatureWorld& world = Creatures();
  Index& index = world.occupancy;
  index.Unfile(slot);
  world.PosX[slot] = x;
  world.PosY[slot] = y;
  index.File(slot, x, y);
}

void RebuildOccupancy() {
  CreatureWorld& world = Creatures();
  Index& index = world.occupancy;
  for (int slot = 1; slot <= MaxZotlings; ++slot) {
    index.Head(index.cellOf[slot]) = 0;  // each list is emptied from where it was filed
  }
  // Filed from the highest slot down, each lands at the head of its list at once.
  for (int slot = MaxZotlings; slot >= 1; --slot) {
    index.File(slot, world.PosX[slot], world.PosY[slot]);
  }
}

void UseStraightforwardSearch(bool on) { Creatures().straightforwardSearch = on; }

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
  return HighestSlotAt(Creatures(), x, y, limit);
}

std::int16_t HighestSlotAt(CreatureWorld& world, std::int16_t x, std::int16_t y,
                           std::int16_t limit) noexcept {
  if (world.straightforwardSearch) return HighestSlotAtStraightforward(x, y, limit);
  Index& index = world.occupancy;
  const int cell = Index::CellAt(x, y);
  std::int16_t best = 0;
  for (std::int16_t s = index.Head(cell); s != 0 && s <= limit; s = index.nextInCell[s]) {
    if (cell != kOutside || At(world, s, x, y)) best = s;
  }
  return best;
}

std::int16_t NextSlotAt(std::int16_t x, std::int16_t y, std::int16_t after, std::int16_t limit) {
  const CreatureWorld& world = Creatures();
  if (world.straightforwardSearch) return NextSlotAtStraightforward(x, y, after, limit);
  const Index& index = world.occupancy;
  const int cell = Index::CellAt(x, y);
  for (std::int16_t s = index.Head(cell); s != 0 && s <= limit; s = index.nextInCell[s]) {
    if (s > after && (cell != kOutside || At(world, s, x, y))) return s;
  }
  return 0;
}

}  // namespace zot
