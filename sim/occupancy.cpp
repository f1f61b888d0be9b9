#include "sim/occupancy.h"

#include "sim/zotling_table.h"

namespace zot {

std::int16_t HighestSlotAt(std::int16_t x, std::int16_t y, std::int16_t limit) {
  const int top = limit > MaxZotlings ? MaxZotlings : limit;
  for (int j = top; j >= 1; --j) {
    if (PosX[j] == x && PosY[j] == y) {
      return static_cast<std::int16_t>(j);
    }
  }
  return 0;
}

std::int16_t NextSlotAt(std::int16_t x, std::int16_t y, std::int16_t after, std::int16_t limit) {
  const int top = limit > MaxZotlings ? MaxZotlings : limit;
  for (int j = after < 0 ? 1 : after + 1; j <= top; ++j) {
    if (PosX[j] == x && PosY[j] == y) {
      return static_cast<std::int16_t>(j);
    }
  }
  return 0;
}

}  // namespace zot
