#pragma once
// Main-loop frames, counted for --frames and for the key script's waits.

namespace zot {

// Called by the main loop at the start of every frame.
void BeginFrame();
long long FramesBegun();

// --frames: the run ends just before a frame would begin once this many have completed.
void SetFrameLimit(long long frames);  // negative: no limit
void ResetFrames();

}  // namespace zot
