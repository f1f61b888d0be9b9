#pragma once
// The navigation of a session's history: going to a frame (a keyframe's world put in place,
// the frames after it run again showing nothing), the wait at the frame gone to, going back
// and forward in steps, the kept future (the keys recorded after the frame gone to, played
// again as a replay's are) and cutting a new branch, and the timeline's view of it all. The
// session tells it of the run's frames and keys and asks it to go; what it needs of the
// session in turn, where the run stands, putting a world in place and the display, it
// reaches through a NavigationHost.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/frame_figures.h"
#include "port/displays/display_backend.h"
#include "port/run/held_step.h"
#include "port/run/history.h"
#include "port/run/key_script_player.h"
#include "port/run/replay.h"
#include "port/run/timeline_reduction.h"
#include "port/states/state_text.h"

namespace zot {

// How far the display's back and forward requests (F3, F4) go at first: held, they run on,
// going further each second or so (held_step.h).
constexpr long long kHistoryStepFrames = 30;

// Thrown when a world was put in place, a keyframe's or a loaded state's, for the program
// to go on from inside it.
struct WorldLoaded {};

// What the navigation needs of the session around it.
class NavigationHost {
 public:
  virtual ~NavigationHost() = default;
  // The frames begun, but for one still running.
  virtual long long FramesDone() const = 0;
  // Puts a keyframe's world in place, its frames the frames begun; false with the reason in
  // error, everything as it was.
  virtual bool PutWorldInPlace(const SavedState& state, std::string& error) = 0;
  // The last frame whose figures the outputs were told of, or one past every frame when
  // no output wants figures: going forward beyond it (after a state the user loaded, whose
  // frames the history does not follow), the frames run unseen from no later than it, so
  // that the outputs are told of every frame up to the one gone to.
  virtual long long LastFrameToldToOutputs() const = 0;
  // A new branch from the boundary after this many frames: the outputs drop the frames
  // after it.
  virtual void DropOutputFramesAfter(long long framesBegun) = 0;
  // The display: a notice, a look for what the user did, and whether it shows a timeline
  // and the timeline to show.
  virtual void ShowNotice(const std::string& notice) = 0;
  virtual void PollDisplay() = 0;
  virtual bool WantsTimeline() const = 0;
  virtual void ShowTimeline(const TimelineView& timeline) = 0;
  // One wait of the display for the user at a frame gone to, and what the session does in
  // a wait (a stop asked for, a state to save); the run ends there when no key can come.
  virtual void WaitForUser() = 0;
  // A keyframe's world was put in place to go to a frame: what the host keeps beside the
  // world (the id book) goes back to the keyframe's too.
  virtual void KeyframeInPlace(const Keyframe& /*keyframe*/) {}
};

class HistoryNavigation {
 public:
  // The session's parts that going to a frame moves: the steps of the run's point, the key
  // script, and the replay's player and recorder, which hold the kept future.
  HistoryNavigation(NavigationHost& host, RunSteps& steps, KeyScriptPlayer& keyScript,
                    ReplayPlayer& replayPlayer, ReplayRecorder& replayRecorder);

  // Keeps the history from now on, in budgetBytes (above 0); keepProgram takes the
  // program's part of each keyframe. Without a history, going to a frame does nothing.
  void KeepHistory(std::size_t budgetBytes, StateKeeper keepProgram);
  // The history, or null when none is kept.
  const History* history() const { return history_.get(); }

  // Running the frames up to one gone to again, showing nothing: only the run's points
  // see them.
  bool RunningUnseen() const { return goingTo_.has_value(); }
  // Waiting at a frame gone to, at a frame boundary, until the user plays on.
  bool WaitingAtFrame() const { return waitingAtFrame_; }

  // What the run tells it, outside the frames run unseen: a world began (a graphics mode
  // opened) after this many frames; a frame boundary; a frame ended with its figures.
  void WorldBegan(long long framesBegun, WorldStartKind kind);
  // The user loaded a state, which is in place: what the history kept after its frame was
  // another world's, and goes, as a new branch does; the timeline marks the load.
  void StateLoaded();
  // With the history kept: each keyframe keeps the id book's mark too.
  void MarkKeyframesWith(std::function<ZotlingBookMark()> mark);
  void FrameBoundary(const RunPoint& point);
  void FrameEnded(long long frame, const FrameFigures& figures);
  // At the start of the frame after this many: whether it is the one gone to, where running
  // unseen ends (true once).
  bool ArrivesAt(long long framesBegun) {
    if (!goingTo_ || framesBegun < *goingTo_) return false;
    goingTo_.reset();
    return true;
  }
  // A key wait of the program while running unseen: the kept future's next key ends it
  // (true); one that it does not end means the frame gone to is here (false, as when not
  // running unseen).
  bool KeyWaitOnTheWay();

  // The keys of a replay or of the kept future: those due at the run's point, or for a key
  // wait the next one now (false when none is left).
  void ReleaseDueKeys() { ReleaseKeptFuture(false); }
  bool ReleaseNextKeyNow() { return ReleaseKeptFuture(true); }
  // A key went into the keyboard: one not of the replay or of the kept future cuts a new
  // branch.
  void KeyTyped() {
    if (!typingKeptFuture_) CutBranch();
  }
  // A change to the run that the kept future does not hold: the future goes (its keys still
  // to play, the history's figures and keyframes after the frames done, the outputs' frames
  // after them), and the session goes on from there as a new branch.
  void CutBranch();
  // Whether a replay plays, not the kept future: its keys alone drive the run.
  bool ReplayDrivesTheRun() const { return replayPlayer_.Playing() && !playingKeptFuture_; }

  // Goes to a frame of the history: puts the world of the nearest keyframe at or before it
  // in place, with the keys recorded after it as the kept future, and throws WorldLoaded for
  // the program to go on from there. A frame later than the kept future goes as far as it
  // can. Nothing happens without a history or a keyframe; a world that cannot be put in
  // place leaves everything as it was, and the display says why.
  void GoTo(long long frame);
  // A step of the key script (back:N, goto:F), or of the display's back and forward.
  void TakeStep(const HistoryStep& step);
  void StepBack() { GoTo(host_.FramesDone() - heldBack_.Next(HeldStep::Clock::now())); }
  void StepForward() { GoTo(host_.FramesDone() + heldForward_.Next(HeldStep::Clock::now())); }
  // From a frame gone to, on through the kept future.
  void PlayOn() { waitingAtFrame_ = false; }
  // The world waits at the frame gone to, as in a key wait of the program: until the user
  // plays on, types a key for the program or goes elsewhere, or the key script's next keys,
  // which come at once.
  void WaitAtFrameGoneTo();

  // The timeline of the history in so many columns.
  TimelineView Timeline(int columns) const;
  // Hands the timeline to a display that shows one: now, or when it was last handed over
  // long enough ago and something it shows has changed since.
  void ShowTimeline(bool now);
  // At a key wait of the program, where the world stands still and a display may wait for
  // a key alone (the page): the timeline, when something it shows has changed since it was
  // handed over, however soon after.
  void ShowChangedTimeline() { HandOverTimeline(false, false); }
  // Between the program's looks at the display inside a frame: the timeline, when the display
  // showed one at the last frame's end, as ShowTimeline(false). Nothing else for a display
  // without one.
  void KeepTimelineCurrent() {
    if (timelineWanted_) ShowTimeline(false);
  }

 private:
  bool ReleaseKeptFuture(bool now);
  void HandOverTimeline(bool now, bool throttled);

  NavigationHost& host_;
  RunSteps& steps_;
  KeyScriptPlayer& keyScript_;
  ReplayPlayer& replayPlayer_;
  ReplayRecorder& replayRecorder_;
  std::unique_ptr<History> history_;
  std::optional<long long> goingTo_;  // running the frames up to this one, showing nothing
  bool waitingAtFrame_ = false;       // at a frame gone to, until the user plays on
  bool playingKeptFuture_ = false;    // the replay player plays the kept future's keys
  bool typingKeptFuture_ = false;     // one of its keys, or a replay's, is being typed
  HeldStep heldBack_{kHistoryStepFrames};
  HeldStep heldForward_{kHistoryStepFrames};
  bool timelineWanted_ = false;  // the display showed a timeline at the last frame's end
  // The history's figures as the timeline's buckets, followed as frames end while a display
  // shows the timeline, and at once when one is asked for.
  mutable TimelineReduction reduction_;
  std::chrono::steady_clock::time_point timelineShownAt_{};
  // What the timeline handed over last showed: the reduction's changes, the frames done and
  // whether gone back.
  std::uint64_t shownChanges_ = 0;
  long long shownFramesDone_ = -1;
  bool shownGoneBack_ = false;
};

}  // namespace zot
