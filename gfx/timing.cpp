#include "gfx/timing.h"

#include "gfx/devices.h"
#include "gfx/platform_world.h"

namespace zot {

void SetDelaysSkipped(bool skipped) { Platform().delaysSkipped = skipped; }

void Delay(std::uint16_t milliseconds) {
  if (milliseconds == 0 || Platform().delaysSkipped) {
    return;
  }
  CurrentClock().Sleep(milliseconds);
}

}  // namespace zot
