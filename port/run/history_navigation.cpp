#include "port/run/history_navigation.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gfx/wait_path.h"
#include "port/displays/timeline_columns.h"

namespace zot {

namespace {
// How often the display's timeline is handed over again while the world runs, at most.
constexpr auto kTimelineInterval = std::chrono::milliseconds(100);
}  // namespace

HistoryNavigation::HistoryNavigation(NavigationHost& host, RunSteps& steps,
                                     KeyScriptPlayer& keyScript, ReplayPlayer& replayPlayer,
                                     ReplayRecorder& replayRecorder)
    : host_(host),
      steps_(steps),
      keyScript_(keyScript),
      replayPlayer_(replayPlayer),
      replayRecorder_(replayRecorder) {}

void HistoryNavigation::KeepHistory(std::size_t budgetBytes, StateKeeper keepProgram) {
  history_ = std::make_unique<History>(budgetBytes, keepProgram);
}

// The history itself holds the mark, so this has no effect before KeepHistory.
void HistoryNavigation::MarkKeyframesWith(std::function<ZotlingBookMark()> mark) {
  if (history_) history_->MarkKeyframesWith(std::move(mark));
}

void HistoryNavigation::WorldBegan(long long framesBegun, WorldStartKind kind) {
  if (history_) history_->WorldBegan(framesBegun, kind);
}

void HistoryNavigation::StateLoaded() {
  if (!history_) return;
  waitingAtFrame_ = false;
  goingTo_.reset();
  // The cut comes first: History::WorldBegan ignores a frame earlier than its last start, so later
  // starts left in place would hide this one.
  CutBranch();
  history_->WorldBegan(host_.FramesDone(), WorldStartKind::Loaded);
}

void HistoryNavigation::FrameBoundary(const RunPoint& point) {
  if (history_) history_->FrameBoundary(point);
}

void HistoryNavigation::FrameEnded(long long frame, const FrameFigures& figures) {
  if (!history_) return;
  history_->FrameEnded(frame, figures);
  timelineWanted_ = host_.WantsTimeline();
  if (timelineWanted_) ShowTimeline(false);  // which follows the new frame's figures
}

// While a target is being gone to, a key wait is answered with the next kept key at once. When
// none is left the target is dropped, and false tells the caller that no key came.
bool HistoryNavigation::KeyWaitOnTheWay() {
  if (!goingTo_) return false;
  if (ReleaseKeptFuture(true)) return true;
  goingTo_.reset();
  return false;
}

// The replay's keys, or the kept future's: those due now, or the next one at once.
bool HistoryNavigation::ReleaseKeptFuture(bool now) {
  typingKeptFuture_ = true;
  bool released = true;
  if (now) {
    released = replayPlayer_.ReleaseNextNow();
  } else {
    // Here the result stays true whether or not a key was due.
    replayPlayer_.ReleaseDue(steps_.Now());
  }
  typingKeptFuture_ = false;
  return released;
}

void HistoryNavigation::CutBranch() {
  if (!history_) return;
  if (playingKeptFuture_) {
    replayPlayer_.TakePending();
    replayPlayer_.TakePendingRuleChanges();
    playingKeptFuture_ = false;
  }
  const long long done = host_.FramesDone();
  // Said, not done silently: a key at a frame gone back to may drop a long future.
  if (const long long dropped = history_->LastFrame() - done; dropped > 0) {
    host_.ShowNotice("kept future of " + std::to_string(dropped) + " frames dropped: a new branch");
  }
  history_->CutAfter(done);
  host_.DropOutputFramesAfter(done);
}

void HistoryNavigation::TakeStep(const HistoryStep& step) {
  // A step back is relative and others name the frame itself: with 500 frames done, 60 back goes
  // to 440. GoTo clamps what falls outside the history.
  GoTo(step.kind == HistoryStep::Kind::Back ? host_.FramesDone() - step.frames : step.frames);
}

// The frames up to the one gone to run again showing nothing, then the display waits there
// for the user.
void HistoryNavigation::GoTo(long long frame) {
  if (!history_) return;
  const long long target = std::clamp(frame, 0LL, history_->LastFrame());
  // The keyframe may not lie past the last frame the outputs were told of, or the frames between
  // would never reach them. With keyframes at 480 and 720, a target of 730 and outputs told up to
  // 500, the one at 480 is taken and the rest is run.
  auto keyframe = history_->KeyframeAtOrBefore(std::min(target, host_.LastFrameToldToOutputs()));
  if (!keyframe) return;
  const RunPoint at = keyframe->point;
  std::vector<ReplayKey> future = replayRecorder_.TakeKeysAfter(at);
  // Pending keys past the keyframe stay in the future, after the recorder's. Those at or before it
  // count as typed, since the keyframe's state already includes their effect, and go back to the
  // recorder. This happens when going forward: from frame 500 to a keyframe at 720, a key pending
  // at 600 is recorded again.
  for (const ReplayKey& key : replayPlayer_.TakePending()) {
    if (at < key.point) {
      future.push_back(key);
    } else {
      replayRecorder_.KeepAgain(key);
    }
  }
  std::vector<ReplayRuleChange> futureChanges = replayRecorder_.TakeRuleChangesAfter(at);
  for (const ReplayRuleChange& change : replayPlayer_.TakePendingRuleChanges()) {
    if (at < change.point) {
      futureChanges.push_back(change);
    } else {
      replayRecorder_.KeepAgain(change);
    }
  }
  SavedState& state = keyframe->state;
  state.program = nlohmann::ordered_json::object();
  // The program's part is written out as JSON only now, when a keyframe is really loaded.
  if (state.writeProgram) state.writeProgram(state.program);
  std::string error;
  if (!host_.PutWorldInPlace(state, error)) {
    host_.ShowNotice(error);
    return;
  }
  host_.KeyframeInPlace(*keyframe);
  steps_.Set(at.step);
  // Once set, this stays set across further jumps, even with nothing left to play; CutBranch
  // clears it.
  playingKeptFuture_ = !future.empty() || !futureChanges.empty() || playingKeptFuture_;
  replayPlayer_.PlayFirst(std::move(future));
  replayPlayer_.PlayRuleChangesFirst(futureChanges);
  keyScript_.StepTaken(target);
  goingTo_ = target;
  waitingAtFrame_ = false;
  // Control does not return to the caller, so everything the new run relies on is set before this.
  throw WorldLoaded{};
}

// Without a user and with nothing left to type, the host's wait ends the run there.
ZOT_WAIT_PATH void HistoryNavigation::WaitAtFrameGoneTo() {
  waitingAtFrame_ = true;
  ShowTimeline(true);
  host_.PollDisplay();
  while (waitingAtFrame_) {
    std::optional<HistoryStep> step;
    if (keyScript_.ReleaseNextNow(steps_.Now().frame, step)) {
      waitingAtFrame_ = false;
      if (step) TakeStep(*step);
      break;
    }
    host_.WaitForUser();
    ShowTimeline(false);
  }
  ShowTimeline(true);
}

void HistoryNavigation::ShowTimeline(bool now) { HandOverTimeline(now, true); }

void HistoryNavigation::HandOverTimeline(bool now, bool throttled) {
  if (!history_ || !host_.WantsTimeline()) return;
  reduction_.Follow(history_->Figures());
  const long long done = host_.FramesDone();
  // A forced call skips both this check and the interval; an unthrottled one skips only the
  // interval.
  if (!now && reduction_.Changes() == shownChanges_ && done == shownFramesDone_ &&
      waitingAtFrame_ == shownGoneBack_) {
    return;  // the display shows all of it already
  }
  const auto clock = std::chrono::steady_clock::now();
  // Leaving here keeps the shown values as they were, so the next call still sees the change and
  // hands it over.
  if (!now && throttled && clock - timelineShownAt_ < kTimelineInterval) return;
  timelineShownAt_ = clock;
  shownChanges_ = reduction_.Changes();
  shownFramesDone_ = done;
  shownGoneBack_ = waitingAtFrame_;
  host_.ShowTimeline(Timeline(kTimelineColumns));
}

// The columns come from the history's figures as the reduction follows them.
TimelineView HistoryNavigation::Timeline(int columns) const {
  TimelineView view;
  if (!history_) return view;
  view.lastFrame = history_->LastFrame();
  view.shownFrame = host_.FramesDone();
  view.goneBack = waitingAtFrame_;
  view.worldStarts = history_->WorldStarts();
  view.worldStartKinds = history_->WorldStartKinds();
  // The branch's rule changes: those played, then the kept future's still to come, each with
  // the value it replaced, the rules followed from the run's start.
  WorldRules rules = replayRecorder_.StartRules();
  const auto mark = [&](const ReplayRuleChange& change) {
    const WorldRule* rule = FindWorldRule(change.setting.name);
    std::string changed = SettingText(change.setting);
    if (rule != nullptr) {
      changed = std::string(rule->name) + " " + std::to_string(rules.*rule->field) + " to " +
                std::to_string(change.setting.value);
      rules.*rule->field = change.setting.value;
    }
    if (change.point.frame <= view.lastFrame) {
      view.ruleChanges.push_back({change.point.frame, SettingText(change.setting), changed});
    }
  };
  for (const ReplayRuleChange& change : replayRecorder_.RuleChanges()) mark(change);
  if (playingKeptFuture_) {
    for (const ReplayRuleChange& change : replayPlayer_.PendingRuleChanges()) mark(change);
  }
  if (view.lastFrame <= 0 || columns < 1) return view;
  reduction_.Follow(history_->Figures());
  reduction_.FillColumns(static_cast<std::size_t>(columns), view);
  return view;
}

}  // namespace zot
