#include "gfx/timing.h"

#include <chrono>

#include "gfx/display.h"
#include "gfx/stop_signals.h"

namespace zot {

void Delay(std::uint16_t milliseconds) {
  if (milliseconds == 0) {
    return;
  }
  CurrentDisplay().SleepUntil(std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(milliseconds));
  StopIfAsked();
}

}  // namespace zot
