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
//   rule FoodColumns=640   a rule the run was played by, one line each, when it was not
//                          the original's; no blanks in the setting, and no rule twice
//   0.2 1                  keys, as --keys tokens, at frame 0, step 2 (the title)
//   57.2 right right       two keys first seen at the same point
//   600.9 rule MealSatiety=60   a rule changed during the run: the frame start step at
//                          which it came, the first of the frames played by it; a line of
//                          its own, one setting, in the order of the points
//   end 203.41             where the run was stopped from outside (window closed, signal,
//                          --frames); without it the replay runs on as the program does,
//                          and headless, a frame past its last key and rule change
//
// Blank lines and lines starting with # are ignored.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/rules.h"
#include "port/run/frames.h"
#include "port/text/key_script.h"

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

// A rule changed during the run, at the start step of the first frame played by it.
struct ReplayRuleChange {
  RunPoint point;
  RuleSetting setting;
  bool operator==(const ReplayRuleChange&) const = default;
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
  WorldRules rules;                           // as they were when the run began
  std::vector<ReplayKey> keys;                // in the order the program saw them
  std::vector<ReplayRuleChange> ruleChanges;  // in the order of their points
  std::optional<RunPoint> end;
  std::vector<std::string> notes;  // written as comments: the screen modes opened
};

// The replay, or nullopt with a message naming the line that is wrong.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);
std::string FormatReplay(const Replay& replay);

// Steps, counted where they happen: each frame start, each KeyPressed or ReadKey, and
// each Delay that pauses.
enum class StepKind { FrameStart, KeyboardCall, Pause };

// The step since the frame count last changed; with the frames, the point of the run.
class RunSteps {
 public:
  explicit RunSteps(const FrameCounter& frames) : frames_(frames) {}
  void Begin() { ++steps_; }
  // After the frame counter went up: the steps count from 0 again.
  void FrameBegun() { steps_ = 0; }
  // Going back in the session's history: the step of the point gone back to.
  void Set(long long steps) { steps_ = steps; }
  RunPoint Now() const { return RunPoint{frames_.Begun(), steps_}; }

 private:
  const FrameCounter& frames_;
  long long steps_ = 0;
};

// Plays a replay's keys into the keyboard as their points come; its end point ends the
// run. While keys remain, the display's own keys are not taken.
class ReplayPlayer {
 public:
  void Start(const Replay& replay);
  bool Playing() const { return !toPlay_.empty() || !changesToPlay_.empty() || end_.has_value(); }
  // At a keyboard call: the keys whose point has come.
  void ReleaseDue(const RunPoint& now);
  // For a keyboard read that would wait: the next key now, if one is left.
  bool ReleaseNextNow();
  // Whether the run has reached the replay's end; true once.
  bool EndReached(const RunPoint& now);
  // The keys still to be played, taken away; and keys to play from now on, before any
  // still to be played (the session's kept future after going back in its history).
  std::vector<ReplayKey> TakePending();
  void PlayFirst(std::vector<ReplayKey> keys);
  // The rule changes: the next one due at a frame's start step, taken away; whether one was
  // due at an earlier step, which no frame started at; and, as for the keys, those still to
  // be played taken away, and those to play first.
  std::optional<ReplayRuleChange> NextRuleChangeDue(const RunPoint& now);
  bool RuleChangeMissed(const RunPoint& now) const {
    return !changesToPlay_.empty() && changesToPlay_.front().point <= now;
  }
  const ReplayRuleChange& MissedRuleChange() const { return changesToPlay_.front(); }
  std::vector<ReplayRuleChange> TakePendingRuleChanges();
  void PlayRuleChangesFirst(const std::vector<ReplayRuleChange>& changes);
  // The rule changes still to be played, for the timeline.
  const std::deque<ReplayRuleChange>& PendingRuleChanges() const { return changesToPlay_; }

 private:
  void PlayNextKey();

  std::deque<ReplayKey> toPlay_;
  std::deque<ReplayRuleChange> changesToPlay_;
  std::optional<RunPoint> end_;
};

// Saving: every key that went into the keyboard buffer, with the point that first saw it.
class ReplayRecorder {
 public:
  void Start() { saving_ = true; }
  bool Saving() const { return saving_; }
  void KeyboardCallBegins(const RunPoint& now);
  void KeyboardCallEnds() { insideKeyboardCall_ = false; }
  void KeyTyped(const RunPoint& now, const Keystroke& key);
  // The run is being stopped from outside, at this point.
  void StopFromOutside(const RunPoint& now);
  void ModeOpened(const RunPoint& now, int width, int height, int colours);
  void StateLoaded(const ReplayState& state);
  void RulesAtStart(const WorldRules& rules) { saved_.rules = rules; }
  const WorldRules& StartRules() const { return saved_.rules; }
  // A rule changed at the start step of a frame.
  void RuleChanged(const ReplayRuleChange& change) {
    if (saving_) saved_.ruleChanges.push_back(change);
  }
  const std::vector<ReplayRuleChange>& RuleChanges() const { return saved_.ruleChanges; }
  // The replay of the run so far, with the seed the generator was started from.
  Replay Saved(std::uint32_t seed) const;
  // Going back in the session's history: the keys saved after the point, taken away with
  // the notes after it and the keys not yet seen; and a key of the kept future saved again.
  std::vector<ReplayKey> TakeKeysAfter(const RunPoint& point);
  void KeepAgain(const ReplayKey& key) { saved_.keys.push_back(key); }
  std::vector<ReplayRuleChange> TakeRuleChangesAfter(const RunPoint& point);
  void KeepAgain(const ReplayRuleChange& change) { saved_.ruleChanges.push_back(change); }

 private:
  bool saving_ = false;
  Replay saved_;
  std::vector<RunPoint> notePoints_;  // where each of saved_.notes was made
  std::vector<Keystroke> unseen_;     // typed between keyboard calls: seen by the next one
  bool insideKeyboardCall_ = false;
};

}  // namespace zot
