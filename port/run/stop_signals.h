#pragma once
// Ctrl+C and SIGTERM end the run the orderly way: the program stops at its next frame,
// key check or pause, and the output files are still written. The exit code is 128 plus
// the signal's number (130 for Ctrl+C, 143 for SIGTERM).

namespace zot {

void CatchStopSignals();
// The stop signal that came in, or 0.
int StopSignalCaught();

}  // namespace zot
