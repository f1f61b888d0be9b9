#pragma once
#include <cstdint>

namespace zot {

// Pauses for the given milliseconds by sleeping; 0 returns at once.
void Delay(std::uint16_t milliseconds);

}  // namespace zot
