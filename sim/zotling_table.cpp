#include "sim/zotling_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/common_world.h"
#include "gfx/runtime.h"
#include "sim/creature_world.h"
#include "sim/occupancy.h"
#include "sim/world_rules.h"

namespace zot {

void SlotOutOfRange(int slot) {
  std::fprintf(stderr, "zotlings: slot %d outside 1 to %d was accessed\n", slot, MaxZotlings);
  std::abort();
}

namespace {
// The Sight that a draw offers: a slot outside 1 to 500 holds nothing, so 0.
std::int16_t SightOfDrawnSlot(int slot) { return IsSlot(slot) ? Creatures().Sight[slot] : 0; }

// The lowest slot other than `child` that holds a Sight above `above`, 0 when none does.
int LowestOtherSlotOfferingSight(int child, std::int16_t above) {
  for (int slot = 1; slot <= MaxZotlings; ++slot) {
    if (slot != child && Creatures().Sight[slot] > above) return slot;
  }
  return 0;
}

// Whether a slot drawn from 0 to range - 1 (0 alone for range 0) can hold a Sight above
// the child's least, `above`. Slot 0 is always among the draws, and offers 0. Of the slots,
// only the child's own Sight changes from draw to draw: the others' are found once a birth.
bool SomeDrawnSlotOffersSight(std::uint16_t range, std::int16_t above, int child, int lowestOther) {
  if (above < 0) return true;
  const int last = range == 0 ? 0 : std::min<int>(range - 1, MaxZotlings);
  return (lowestOther != 0 && lowestOther <= last) ||
         (child <= last && Creatures().Sight[child] > above);
}

// Moves the six fields of the last live Zotling into slot k; the rest of slot k stays.
void FillFromLast(int k, RemovalCause cause) {
  CreatureWorld& world = Creatures();
  if (world.ZotlingCount < 1) {
    return;
  }
  const int n = world.ZotlingCount;
  if (world.ZotlingListener != nullptr) world.ZotlingListener->Removed(k, n, cause);
  if (IsSlot(k)) {
    SetPosition(k, world.PosX[n], world.PosY[n]);
    world.BodyColour[k] = world.BodyColour[n];
    world.Sight[k] = world.Sight[n];
    world.Satiety[k] = world.Satiety[n];
    world.Age[k] = world.Age[n];
  }
  --world.ZotlingCount;
}
}  // namespace

void GiveBirth() {
  CreatureWorld& world = Creatures();
  const int p = world.CurrentZotling;
  if (world.ZotlingCount >= MaxZotlings || p < 1 || p > MaxZotlings) {
    return;  // the caller's limit, kept here too so that no slot beyond 500 is written
  }
  ++world.ZotlingCount;
  const int n = world.ZotlingCount;
  SetPosition(n, world.PosX[p], world.PosY[p]);
  do {
    world.BodyColour[n] = static_cast<std::int16_t>(Random(16));
  } while (world.BodyColour[n] <= 1);
  const std::int16_t above = world.Rules.ChildSightAbove;
  const int lowestOther = LowestOtherSlotOfferingSight(n, above);
  do {
    const auto range = static_cast<std::uint16_t>(
        static_cast<std::int16_t>(world.Sight[p] + world.Rules.ChildSightSlots));
    if (!SomeDrawnSlotOffersSight(range, above, n, lowestOther)) {
      // No draw could ever stand, and the draw would not end: the child takes the least
      // Sight a Zotling may have. The original's play never gets here, as slots 1 to 6
      // always offer more.
      world.Sight[n] = static_cast<std::int16_t>(above + 1);
      break;
    }
    world.Sight[n] = SightOfDrawnSlot(Random(range));
  } while (world.Sight[n] <= above);
  world.Satiety[n] = world.Satiety[5];
  world.Age[n] = static_cast<std::int16_t>(Random(world.Age[p] < 0 ? 0 : world.Age[p]) +
                                           world.Rules.ChildAgeBase);
  world.FoodTargeted[n] = 0;
  if (world.ZotlingListener != nullptr) world.ZotlingListener->Born(p, n);
}

void RemovePrey(RemovalCause cause) { FillFromLast(Creatures().PreyIndex, cause); }

void RemoveCurrent(RemovalCause cause) { FillFromLast(Creatures().CurrentZotling, cause); }

void ClearZotlingTable() {
  CreatureWorld& world = Creatures();
  ForEachSlotField([](auto& field) { field.Clear(); });
  world.ZotlingCount = world.CurrentZotling = world.OtherZotling = world.ScanRound = world.ScanX =
      world.ScanY = 0;
  world.MateIndex = world.PreyIndex = world.WatchedZotling = 0;
  RebuildOccupancy();
}

}  // namespace zot
