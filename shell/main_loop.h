#pragma once
// The program entry's game cycle and the main loop of one world.
#include <cstdint>

namespace zot {

extern std::uint8_t LastKey;
extern std::int16_t TickDelay;
extern std::int16_t WatchedZotling;

// Start-up once, then title, world setup and world without end.
void RunProgram();
// Runs frames of the world until a frame in which Escape was read.
void RunWorld();

}  // namespace zot
