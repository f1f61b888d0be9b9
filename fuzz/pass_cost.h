#pragma once
// What one pass of the simulation costs on the table as it stands. A scan makes Sight
// probes, and the reference search compares each with every live slot, as the index does
// for slots far off the screen: a table of large Sights and many slots takes hours for
// one pass by the rules' own cost. That is bounded work, not a hang, and the fuzz targets
// spend their time on other tables.
#include <algorithm>

#include "sim/creature_world.h"
#include "sim/zotling_table.h"

namespace zot {

struct PassCost {
  long long probes = 0;  // of the mate and prey scans
  long long referenceComparisons = 0;
  long long indexComparisons = 0;
  // Of the generator, about, for the coordinates of the probes of all three scans. A probe
  // draws from 0 to its position + Sight - 1 until a draw is above position - Sight: a
  // Zotling far from the top left corner draws many times for each probe.
  long long draws = 0;
};

// The draws for one coordinate of a probe, about.
inline long long DrawsPerCoordinate(int position, int sight) {
  if (position < sight) return 1;
  return ((position + sight) & 0xFFFF) / (2 * sight - 1) + 1;
}

inline PassCost CostOfPass() {
  long long probes = 0, draws = 0;
  int farOut = 0;
  for (int slot = 1; slot <= Creatures().ZotlingCount; ++slot) {
    const int sight = Creatures().Sight[slot];
    if (sight > 0) {
      probes += 2 * sight;
      draws += 3LL * sight *
               (DrawsPerCoordinate(Creatures().PosX[slot], sight) +
                DrawsPerCoordinate(Creatures().PosY[slot], sight));
    }
    if (Creatures().PosX[slot] < -64 || Creatures().PosX[slot] > 1088 ||
        Creatures().PosY[slot] < -64 || Creatures().PosY[slot] > 832)
      ++farOut;
  }
  return {probes, probes * Creatures().ZotlingCount, probes * farOut, draws};
}

constexpr long long kMostComparisons = 20'000'000;

}  // namespace zot
