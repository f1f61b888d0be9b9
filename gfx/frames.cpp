/*
 * Counts main-loop frames and ends the run at a set limit, before the next frame is recorded or
 * counted.
 */
#include "gfx/frames.h"

#include "gfx/display.h"
#include "gfx/keyboard.h"
#include "gfx/recording.h"
#include "gfx/replay.h"
#include "gfx/runtime.h"
#include "gfx/stop_signals.h"

namespace zot {

namespace {
long long framesBegun = 0;
long long frameLimit = -1;
}  // namespace

void BeginFrame() {
  BeginStep(StepKind::FrameStart);
  StopIfAsked();
  // With a limit of 3, frames 0, 1 and 2 begin and the fourth call halts.
  if (frameLimit >= 0 && framesBegun >= frameLimit) {
    NoteStopFromOutside();
    Halt(0);
  }
  ReleaseScriptKeys(framesBegun);
  RecordFrameStart(framesBegun);
  ++framesBegun;
  FrameBegun();
}

long long FramesBegun() { return framesBegun; }
void SetFrameLimit(long long frames) { frameLimit = frames; }
void ResetFrames() {
  framesBegun = 0;
  frameLimit = -1;
}

}  // namespace zot
