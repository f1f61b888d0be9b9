#pragma once
// Replays: a run told by its seed and by the point at which the program first saw each
// key, so that playing it back reads every key at the same point of the same frame.
//
// A point is the number of frames begun so far and the step since that number last
// changed. Each frame start, each KeyPressed or ReadKey, and each Delay that pauses is one
// step. The file, a text a person can read and edit:
//
//   zotlings replay 1
//   seed 2860016403
//   state 1a2b3c4d worlds/w.state.png   the saved state it starts from, when it does: the
//                                        checksum of its state, then its file
//   0.2 1                  keys, as --keys tokens, at frame 0, step 2 (the title)
//   57.2 right right       two keys first seen at the same point
//   end 203.41             where the run was stopped from outside (window closed, signal,
//                          --frames); without it the replay runs on as the program does
//
// Blank lines and lines starting with # are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/run/key_script.h"

namespace zot {

struct RunPoint {
  long long frame = 0;
  long long step = 0;
  auto operator<=>(const RunPoint&) const = default;
};

struct ReplayKey {
  RunPoint point;
  Keystroke key;
  bool operator==(const ReplayKey&) const = default;
};

// The saved state a replay starts from, by its file and the checksum of its state.
struct ReplayState {
  std::string file;
  std::uint32_t checksum = 0;
  bool operator==(const ReplayState&) const = default;
};

struct Replay {
  std::uint32_t seed = 0;
  std::optional<ReplayState> state;
  std::vector<ReplayKey> keys;  // in the order the program saw them
  std::optional<RunPoint> end;
  std::vector<std::string> notes;  // written as comments: the screen modes opened
};

// The replay, or nullopt with a message naming the line that is wrong.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);
std::string FormatReplay(const Replay& replay);

// The run's side. Steps, counted by the platform where they happen:
enum class StepKind { FrameStart, KeyboardCall, Pause };
void BeginStep(StepKind kind);
void EndKeyboardCall();
// After the frame counter went up: the steps count from 0 again.
void FrameBegun();

// Plays the replay's keys into the keyboard as their points come, and ends the run at its
// end point. While keys remain, the window's own keys are not taken.
void StartReplay(Replay replay);
bool ReplayPlaying();
// For a keyboard read that would wait: the replay's next key now, if it has one left.
bool ReleaseNextReplayKeyNow();

// Saving: every key that went into the keyboard buffer, with the point that first saw it.
void StartSavingReplay();
void NoteKeyTyped(const Keystroke& key);
// The run is being stopped from outside, at the current point.
void NoteStopFromOutside();
void NoteModeOpened(int width, int height, int colours);
void NoteStateLoaded(const ReplayState& state);
// The replay of the run so far, with the seed the generator was started from.
Replay SavedReplay(std::uint32_t seed);

// Forgets replay and points: a fresh run, for tests.
void ResetReplay();

}  // namespace zot
