/*
 * Counts main-loop frames in file-wide variables and runs what is due as each begins, in a fixed
 * order: boundary hook, stop and limit checks, script keys, start hook, then the count itself.
 */
#include "port/run/frames.h"

#include "gfx/runtime.h"
#include "port/run/key_script_player.h"
#include "port/run/replay.h"
#include "port/run/stop_signals.h"

namespace zot {

namespace {
long long framesBegun = 0;
long long frameLimit = -1;
FrameHooks hooks;
}  // namespace

void SetFrameHooks(const FrameHooks& newHooks) { hooks = newHooks; }

void BeginFrame() {
  if (hooks.atBoundary != nullptr) hooks.atBoundary(framesBegun);
  BeginStep(StepKind::FrameStart);
  StopIfAsked();
  // With a limit of 3, three frames begin and the fourth call halts.
  if (frameLimit >= 0 && framesBegun >= frameLimit) {
    NoteStopFromOutside();
    Halt(0);
  }
  ReleaseScriptKeys(framesBegun);
  if (hooks.asFrameStarts != nullptr) hooks.asFrameStarts(framesBegun);
  ++framesBegun;
  FrameBegun();
}

long long FramesBegun() { return framesBegun; }
void SetFramesBegun(long long frames) { framesBegun = frames; }
void SetFrameLimit(long long frames) { frameLimit = frames; }
// The hooks stay set.
void ResetFrames() {
  framesBegun = 0;
  frameLimit = -1;
}

}  // namespace zot
