#include "sim/zotling_table.h"

#include <cstring>

#include "gfx/runtime.h"
#include "sim/occupancy.h"

namespace zot {

std::int16_t PosX[kSlots];
std::int16_t PosY[kSlots];
std::int16_t BodyColour[kSlots];
std::int16_t GroundColour[kSlots];
std::int16_t SeenColour[kSlots];
std::int16_t Sight[kSlots];
std::int16_t Satiety[kSlots];
std::uint8_t MateFound[kSlots];
std::uint8_t PreyFound[kSlots];
std::uint8_t FoodTargeted[kSlots];
std::int16_t Age[kSlots];
std::int16_t FoodX[kSlots];
std::int16_t FoodY[kSlots];

std::int16_t ZotlingCount = 0;
std::int16_t CurrentZotling = 0;
std::int16_t OtherZotling = 0;
std::int16_t ScanRound = 0;
std::int16_t ScanX = 0;
std::int16_t ScanY = 0;
std::int16_t MateIndex = 0;
std::int16_t PreyIndex = 0;
std::int16_t WatchedZotling = 0;

namespace {
// The Sight that a draw offers: a slot outside 1 to 500 holds nothing, so 0.
std::int16_t SightOfDrawnSlot(int slot) {
  return IsSlot(slot) ? Sight[slot] : 0;
}

// Moves the six fields of the last live Zotling into slot k; the rest of slot k stays.
void FillFromLast(int k) {
  if (ZotlingCount < 1) {
    return;
  }
  const int n = ZotlingCount;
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
  do {
    Sight[n] = SightOfDrawnSlot(Random(static_cast<std::int16_t>(Sight[p] + 100)));
  } while (Sight[n] <= 20);
  Satiety[n] = Satiety[5];
  Age[n] = static_cast<std::int16_t>(Random(Age[p] < 0 ? 0 : Age[p]) + 200);
  FoodTargeted[n] = 0;
}

void RemovePrey() { FillFromLast(PreyIndex); }

void RemoveCurrent() { FillFromLast(CurrentZotling); }

void ClearZotlingTable() {
  for (auto* field : {PosX, PosY, BodyColour, GroundColour, SeenColour, Sight, Satiety, Age,
                      FoodX, FoodY}) {
    std::memset(field, 0, sizeof(std::int16_t) * kSlots);
  }
  for (auto* flag : {MateFound, PreyFound, FoodTargeted}) {
    std::memset(flag, 0, kSlots);
  }
  ZotlingCount = CurrentZotling = OtherZotling = ScanRound = ScanX = ScanY = 0;
  MateIndex = PreyIndex = WatchedZotling = 0;
  RebuildOccupancy();
}

}  // namespace zot
