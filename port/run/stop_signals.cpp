#include "port/run/stop_signals.h"

#include <csignal>

#include "gfx/runtime.h"
#include "port/run/replay.h"

namespace zot {

namespace {
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RememberStopSignal(int signal) { stopSignal = signal; }
}  // namespace

void CatchStopSignals() {
  std::signal(SIGINT, RememberStopSignal);
  std::signal(SIGTERM, RememberStopSignal);
}

void StopIfAsked() {
  if (stopSignal != 0) {
    NoteStopFromOutside();
    Halt(128 + stopSignal);
  }
}

}  // namespace zot
