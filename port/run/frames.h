#pragma once
// Main-loop frames, counted for --frames and for the key script's waits.

namespace zot {

// Called as every frame of the main loop begins.
void BeginFrame();

// What else happens as a frame begins, with the frames begun so far: at the boundary,
// before anything of the frame (a saved state's point), and once the frame is sure to run,
// just before it counts (a recording's picture).
struct FrameHooks {
  void (*atBoundary)(long long framesBegun) = nullptr;
  void (*asFrameStarts)(long long framesBegun) = nullptr;
};
void SetFrameHooks(const FrameHooks& hooks);
long long FramesBegun();
// A loaded state goes on counting from its own frames.
void SetFramesBegun(long long frames);

// --frames: the run ends just before a frame would begin once this many have completed.
void SetFrameLimit(long long frames);  // negative: no limit
void ResetFrames();

}  // namespace zot
