#include "sim/zotling_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gfx/runtime.h"
#include "sim/occupancy.h"
#include "sim/world_rules.h"

namespace zot {

SlotArray<std::int16_t> PosX;
SlotArray<std::int16_t> PosY;
SlotArray<std::int16_t> BodyColour;
SlotArray<std::int16_t> GroundColour;
SlotArray<std::int16_t> SeenColour;
SlotArray<std::int16_t> Sight;
SlotArray<std::int16_t> Satiety;
SlotArray<std::uint8_t> MateFound;
SlotArray<std::uint8_t> PreyFound;
SlotArray<std::uint8_t> FoodTargeted;
SlotArray<std::int16_t> Age;
SlotArray<std::int16_t> FoodX;
SlotArray<std::int16_t> FoodY;

std::int16_t ZotlingCount = 0;
std::int16_t CurrentZotling = 0;
std::int16_t OtherZotling = 0;
std::int16_t ScanRound = 0;
std::int16_t ScanX = 0;
std::int16_t ScanY = 0;
std::int16_t MateIndex = 0;
std::int16_t PreyIndex = 0;
std::int16_t WatchedZotling = 0;

void SlotOutOfRange(int slot) {
  std::fprintf(stderr, "zotlings: slot %d outside 1 to %d was accessed\n", slot, MaxZotlings);
  std::abort();
}

namespace {
// The Sight that a draw offers: a slot outside 1 to 500 holds nothing, so 0.
std::int16_t SightOfDrawnSlot(int slot) { return IsSlot(slot) ? Sight[slot] : 0; }

// The lowest slot other than `child` that holds a Sight above `above`, 0 when none does.
int LowestOtherSlotOfferingSight(int child, std::int16_t above) {
  for (int slot = 1; slot <= MaxZotlings; ++slot) {
    if (slot != child && Sight[slot] > above) return slot;
  }
  return 0;
}

// Whether a slot drawn from 0 to range - 1 (0 alone for range 0) can hold a Sight above
// the child's least, `above`. Slot 0 is always among the draws, and offers 0. Of the slots,
// only the child's own Sight changes from draw to draw: the others' are found once a birth.
bool SomeDrawnSlotOffersSight(std::uint16_t range, std::int16_t above, int child, int lowestOther) {
  if (above < 0) return true;
  const int last = range == 0 ? 0 : std::min<int>(range - 1, MaxZotlings);
  return (lowestOther != 0 && lowestOther <= last) || (child <= last && Sight[child] > above);
}

// Moves the six fields of the last live Zotling into slot k; the rest of slot k stays.
void FillFromLast(int k, RemovalCause cause) {
  if (ZotlingCount < 1) {
    return;
  }
  const int n = ZotlingCount;
  if (ZotlingListener != nullptr) ZotlingListener->Removed(k, n, cause);
  if (IsSlot(k)) {
    SetPosition(k, PosX[n], PosY[n]);
    BodyColour[k] = BodyColour[n];
    Sight[k] = Sight[n];
    Satiety[k] = Satiety[n];
    Age[k] = Age[n];
  }
  --ZotlingCount;
}
}  // namespace

void GiveBirth() {
  const int p = CurrentZotling;
  if (ZotlingCount >= MaxZotlings || p < 1 || p > MaxZotlings) {
    return;  // the caller's limit, kept here too so that no slot beyond 500 is written
  }
  ++ZotlingCount;
  const int n = ZotlingCount;
  SetPosition(n, PosX[p], PosY[p]);
  do {
    BodyColour[n] = static_cast<std::int16_t>(Random(16));
  } while (BodyColour[n] <= 1);
  const std::int16_t above = Rules.ChildSightAbove;
  const int lowestOther = LowestOtherSlotOfferingSight(n, above);
  do {
    const auto range =
        static_cast<std::uint16_t>(static_cast<std::int16_t>(Sight[p] + Rules.ChildSightSlots));
    if (!SomeDrawnSlotOffersSight(range, above, n, lowestOther)) {
      // No draw could ever stand, and the draw would not end: the child takes the least
      // Sight a Zotling may have. The original's play never gets here, as slots 1 to 6
      // always offer more.
      Sight[n] = static_cast<std::int16_t>(above + 1);
      break;
    }
    Sight[n] = SightOfDrawnSlot(Random(range));
  } while (Sight[n] <= above);
  Satiety[n] = Satiety[5];
  Age[n] = static_cast<std::int16_t>(Random(Age[p] < 0 ? 0 : Age[p]) + Rules.ChildAgeBase);
  FoodTargeted[n] = 0;
  if (ZotlingListener != nullptr) ZotlingListener->Born(p, n);
}

void RemovePrey(RemovalCause cause) { FillFromLast(PreyIndex, cause); }

void RemoveCurrent(RemovalCause cause) { FillFromLast(CurrentZotling, cause); }

void ClearZotlingTable() {
  ForEachSlotField([](auto& field) { field.Clear(); });
  ZotlingCount = CurrentZotling = OtherZotling = ScanRound = ScanX = ScanY = 0;
  MateIndex = PreyIndex = WatchedZotling = 0;
  RebuildOccupancy();
}

}  // namespace zot
