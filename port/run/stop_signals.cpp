#include "port/run/stop_signals.h"

#include <csignal>

namespace zot {

namespace {
// A signal handler can only leave a flag of this type for the program to find.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RememberStopSignal(int signal) { stopSignal = signal; }
}  // namespace

void CatchStopSignals() {
  std::signal(SIGINT, RememberStopSignal);
  std::signal(SIGTERM, RememberStopSignal);
}

int StopSignalCaught() { return stopSignal; }

}  // namespace zot
