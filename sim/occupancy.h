#pragma once
// Which slots of the table stand on a pixel: the one question that the mate and prey
// scans and the overlap loop ask of the table. An index from pixel to the slots standing
// on it answers at once; every write of a position goes through SetPosition to keep it
// up to date. The straightforward comparison with every slot stays as the reference.
#include <cstdint>

#include "sim/creature_world.h"

namespace zot {

// Writes PosX and PosY of a slot and files it under its new pixel.
void SetPosition(int slot, std::int16_t x, std::int16_t y);
// Files every slot anew, after positions were written around SetPosition.
void RebuildOccupancy();

// The highest slot from 1 to limit standing on (x, y), or 0 when none does. It cannot
// throw, which lets the web page call it directly from inside the probes' loop.
std::int16_t HighestSlotAt(std::int16_t x, std::int16_t y, std::int16_t limit) noexcept;
// The same in a world at hand, for the searches' callers that reach it once.
std::int16_t HighestSlotAt(CreatureWorld& world, std::int16_t x, std::int16_t y,
                           std::int16_t limit) noexcept;
// The lowest slot above `after` and not above limit standing on (x, y), or 0.
std::int16_t NextSlotAt(std::int16_t x, std::int16_t y, std::int16_t after, std::int16_t limit);

// The same answers by comparing (x, y) with every slot in turn.
std::int16_t HighestSlotAtStraightforward(std::int16_t x, std::int16_t y, std::int16_t limit);
std::int16_t NextSlotAtStraightforward(std::int16_t x, std::int16_t y, std::int16_t after,
                                       std::int16_t limit);

// Makes HighestSlotAt and NextSlotAt answer the straightforward way (for comparisons).
void UseStraightforwardSearch(bool straightforward);

}  // namespace zot
