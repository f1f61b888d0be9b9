#pragma once
// What the soaks check between frames, and the failures they found: the first few are kept,
// to be printed at the end.
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/creature_world.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes in live heap blocks.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zot::soak {

inline std::vector<std::string> failures;
inline int maxPopulation = 0;

inline std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;  // blocks in the heap's arenas and those mapped alone
#endif
}

inline void Fail(const std::string& what) {
  if (failures.size() < 20) {
    failures.push_back(what);
  }
}

// The table's counters and slot numbers after a frame's pass.
inline void CheckTable(long long frame) {
  const auto where = " after frame " + std::to_string(frame);
  if (Creatures().ZotlingCount < 0 || Creatures().ZotlingCount > MaxZotlings) {
    Fail("ZotlingCount " + std::to_string(Creatures().ZotlingCount) + where);
  }
  for (const std::int16_t index : {Creatures().CurrentZotling, Creatures().OtherZotling,
                                   Creatures().MateIndex, Creatures().PreyIndex}) {
    if (index < 0 || index > MaxZotlings) {
      Fail("a slot number " + std::to_string(index) + " outside the table" + where);
    }
  }
  if (Creatures().ZotlingCount > 0 && !IsSlot(Creatures().WatchedZotling)) {
    Fail("WatchedZotling " + std::to_string(Creatures().WatchedZotling) + where);
  }
  maxPopulation = std::max<int>(maxPopulation, Creatures().ZotlingCount);
}

// Prints the failures; the soak's exit code.
inline int ReportFailures() {
  for (const std::string& failure : failures) {
    std::printf("FAILED: %s\n", failure.c_str());
  }
  return failures.empty() ? 0 : 1;
}

}  // namespace zot::soak
