#include "gfx/timing.h"

#include "gfx/devices.h"
#include "gfx/platform_world.h"

namespace zot {

void SetDelaysSkipped(bool skipped) { Platform().delaysSkipped = skipped; }

void Delay(std::uint16_t milliseconds) {
  PlatformWorld& world = Platform();
  if (milliseconds == 0 || world.delaysSkipped) {
    return;
  }
  world.clock->Sleep(milliseconds);
}

}  // namespace zot
