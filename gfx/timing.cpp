/*
 * Sleeps on the current clock, unless the time is zero or one shared flag skips every delay.
 */
#include "gfx/timing.h"

#include "gfx/devices.h"

namespace zot {

namespace {
bool delaysSkipped = false;
}  // namespace

void SetDelaysSkipped(bool skipped) { delaysSkipped = skipped; }

void Delay(std::uint16_t milliseconds) {
  if (milliseconds == 0 || delaysSkipped) {
    return;
  }
  CurrentClock().Sleep(milliseconds);
}

}  // namespace zot
