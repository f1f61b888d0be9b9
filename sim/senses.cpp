#include "sim/senses.h"

#include <algorithm>

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "sim/occupancy.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {

// One coordinate: drawn from 0 up to position + Sight - 1 until above position - Sight.
std::int16_t DrawCoordinate(std::int16_t position, std::int16_t sight) {
  const auto low = static_cast<std::int16_t>(position - sight);
  const auto range = static_cast<std::uint16_t>(static_cast<std::int16_t>(position + sight));
  // The largest coordinate a draw can give; draws of 32768 and more read as negative.
  const int highest = range == 0 ? 0 : std::min<int>(range - 1, 32767);
  if (highest <= low) {
    // Within Sight of -32768 the bounds wrap and no draw could ever stand: the probe
    // falls on the Zotling's own coordinate instead of drawing for ever.
    return position;
  }
  std::int16_t value;
  do {
    value = static_cast<std::int16_t>(Random(static_cast<std::int16_t>(position + sight)));
  } while (value <= low);
  return value;
}

// Makes Sight probes (read once), testing each; ScanRound counts them. With Sight below 1
// nothing is drawn and ScanRound keeps its value.
template <typename Test>
void ForEachProbe(Test test) {
  const int i = CurrentZotling;
  const std::int16_t probes = Sight[i];
  for (int round = 1; round <= probes; ++round) {
    ScanRound = static_cast<std::int16_t>(round);
    ScanX = DrawCoordinate(PosX[i], Sight[i]);
    ScanY = DrawCoordinate(PosY[i], Sight[i]);
    test(i);
  }
}

// The mate and prey scans: each probe's hits, in slot order, leave the last of them
// recorded; a probe without a hit leaves found and index as they were.
void ScanForZotling(SlotArray<std::uint8_t>& found, std::int16_t& index) {
  ForEachProbe([&](int i) {
    const std::int16_t count = ZotlingCount;
    if (count >= 1) {
      OtherZotling = count;  // where the slot loop over 1 to count ends
    }
    const std::int16_t hit = HighestSlotAt(ScanX, ScanY, count);
    if (hit != 0) {
      found[i] = hit == i ? 0 : 1;
      index = hit;
    }
  });
}
}  // namespace

void ScanForFood() {
  ForEachProbe([](int i) {
    SeenColour[i] = GetPixel(ScanX, ScanY);
    if (SeenColour[i] == FoodColour) {
      FoodX[i] = ScanX;
      FoodY[i] = ScanY;
      FoodTargeted[i] = 1;
    }
  });
}

void ScanForMate() { ScanForZotling(MateFound, MateIndex); }

void ScanForPrey() {
  if (Random(2) == 1) {
    return;
  }
  ScanForZotling(PreyFound, PreyIndex);
}

}  // namespace zot
