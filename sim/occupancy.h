#pragma once
// Which slots of the table stand on a pixel: the one question that the mate and prey
// scans and the overlap loop ask of the table, answered by comparing positions.
#include <cstdint>

namespace zot {

// The highest slot from 1 to limit standing on (x, y), or 0 when none does.
std::int16_t HighestSlotAt(std::int16_t x, std::int16_t y, std::int16_t limit);
// The lowest slot above `after` and not above limit standing on (x, y), or 0.
std::int16_t NextSlotAt(std::int16_t x, std::int16_t y, std::int16_t after, std::int16_t limit);

}  // namespace zot
