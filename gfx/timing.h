#pragma once
#include <cstdint>

namespace zot {

// Pauses for the given milliseconds on the clock; 0 returns at once.
void Delay(std::uint16_t milliseconds);

// For long test runs: every Delay returns at once, as for 0, so that a run at any speed
// takes only the time of its computing.
void SetDelaysSkipped(bool skipped);

}  // namespace zot
