#pragma once
// What one pass of the simulation costs on the table as it stands. A scan makes Sight
// probes, and the reference search compares each with every live slot, as the index does
// for slots far off the screen: a table of large Sights and many slots takes hours for
// one pass by the rules' own cost. That is bounded work, not a hang, and the fuzz targets
// spend their time on other tables.
#include <algorithm>

#include "sim/zotling_table.h"

namespace zot {

struct PassCost {
  long long probes = 0;  // of the mate and prey scans
  long long referenceComparisons = 0;
  long long indexComparisons = 0;
};

inline PassCost CostOfPass() {
  long long probes = 0;
  int farOut = 0;
  for (int slot = 1; slot <= ZotlingCount; ++slot) {
    probes += 2 * std::max<long long>(Sight[slot], 0);
    if (PosX[slot] < -64 || PosX[slot] > 1088 || PosY[slot] < -64 || PosY[slot] > 832) ++farOut;
  }
  return {probes, probes * ZotlingCount, probes * farOut};
}

constexpr long long kMostComparisons = 20'000'000;

}  // namespace zot
