#include "gfx/timing.h"

#include <chrono>

#include "gfx/display.h"
#include "gfx/replay.h"
#include "gfx/stop_signals.h"

namespace zot {

namespace {
bool delaysSkipped = false;
}  // namespace

void SetDelaysSkipped(bool skipped) { delaysSkipped = skipped; }

void Delay(std::uint16_t milliseconds) {
  if (milliseconds == 0 || delaysSkipped) {
    return;
  }
  BeginStep(StepKind::Pause);
  CurrentDisplay().SleepUntil(std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(milliseconds));
  StopIfAsked();
}

}  // namespace zot
