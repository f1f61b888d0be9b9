#include "port/run/history_navigation.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/devices.h"
#include "gfx/keyboard.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"
#include "port/displays/timeline_columns.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {
namespace {

// A run around the navigation, without a display or the program: each frame a frame start
// and one key check, which reads the keys that came. The world is the generator's seed,
// which every frame and every key read moves, and which a keyframe keeps. The run keeps
// each frame's world as an output keeps its frames, dropping those after a new branch.
class FakeRun : public NavigationHost, public KeySource {
 public:
  FakeRun() {
    UseDevices(nullptr, this, nullptr);
    replayRecorder.Start();
    worldAfter.push_back(Platform().RandSeed);
  }
  ~FakeRun() override { UseDevices(nullptr, nullptr, nullptr); }

  // Runs frames, going on from any world put in place as the program does, until this many
  // have begun and none runs unseen (a frame gone to at the last of them is waited at, and
  // the frame after it runs).
  void RunTo(long long framesBegun) {
    while (frames.Begun() < framesBegun || navigation.RunningUnseen()) {
      try {
        RunFrame();
      } catch (const WorldLoaded&) {
      }
    }
  }
  // Goes to a frame as the display asks between frames; false when nothing was put in place.
  bool Go(long long frame) {
    try {
      navigation.GoTo(frame);
    } catch (const WorldLoaded&) {
      return true;
    }
    return false;
  }

  // What the navigation needs.
  long long FramesDone() const override {
    return frameRunning_ ? frames.Begun() - 1 : frames.Begun();
  }
  bool PutWorldInPlace(const SavedState& state, std::string& error) override {
    const StateLoader takeAll = [](const nlohmann::ordered_json&, std::string&) { return true; };
    if (!PutStateInPlace(state, takeAll, error)) return false;
    frames.SetBegun(state.frames);
    putInPlace.push_back(state.frames);
    return true;
  }
  long long LastFrameToldToOutputs() const override {
    return std::numeric_limits<long long>::max();
  }
  void DropOutputFramesAfter(long long framesBegun) override {
    const auto kept = static_cast<std::size_t>(framesBegun) + 1;
    if (kept >= worldAfter.size()) return;
    dropped.push_back(framesBegun);
    worldAfter.resize(kept);
  }
  void ShowNotice(const std::string& notice) override { notices.push_back(notice); }
  void PollDisplay() override {}
  bool WantsTimeline() const override { return false; }
  void ShowTimeline(const TimelineView&) override {}
  // The user's next move at a frame gone to, or else playing on.
  void WaitForUser() override {
    waits.push_back({frames.Begun(), Platform().RandSeed});
    if (atWaits.empty()) {
      navigation.PlayOn();
      return;
    }
    const auto move = atWaits.front();
    atWaits.pop_front();
    move();
  }
  // A key of the user's, as the session takes it.
  void UserTyped(char key) {
    navigation.PlayOn();
    TypeKey(Keystroke{false, static_cast<std::uint8_t>(key)});
  }

  // The platform's keys.
  void KeyTyped(const Keystroke& key) override {
    navigation.KeyTyped();
    replayRecorder.KeyTyped(steps.Now(), key);
  }

  struct Wait {
    long long frame;
    std::uint32_t world;
    bool operator==(const Wait&) const = default;
    friend void PrintTo(const Wait& wait, std::ostream* out) {
      *out << "frame " << wait.frame << " in world " << wait.world;
    }
  };

  FrameCounter frames;
  RunSteps steps{frames};
  KeyScriptPlayer keyScript;
  ReplayPlayer replayPlayer;
  ReplayRecorder replayRecorder;
  HistoryNavigation navigation{*this, steps, keyScript, replayPlayer, replayRecorder};
  std::map<long long, char> userKeys;  // typed in the frame's key check, once
  std::deque<std::function<void()>> atWaits;
  std::vector<std::uint32_t> worldAfter;  // the branch's world after each frame, from 0
  std::vector<Wait> waits;
  std::vector<long long> putInPlace;
  std::vector<long long> dropped;
  std::vector<std::string> notices;
  std::size_t mostHistoryBytes = 0;

 private:
  // As the session's FrameBegins, the program's key check and the session's FrameEnded.
  void RunFrame() {
    frameRunning_ = false;
    const bool arrived = navigation.ArrivesAt(frames.Begun());
    if (!navigation.RunningUnseen()) {
      navigation.FrameBoundary(steps.Now());
      if (arrived) navigation.WaitAtFrameGoneTo();
    }
    steps.Begin();
    frames.Count();
    steps.FrameBegun();
    frameRunning_ = true;

    steps.Begin();
    replayRecorder.KeyboardCallBegins(steps.Now());
    navigation.ReleaseDueKeys();
    if (const auto key = userKeys.find(frames.Begun()); key != userKeys.end()) {
      TypeKey(Keystroke{false, static_cast<std::uint8_t>(key->second)});
      userKeys.erase(key);
    }
    replayRecorder.KeyboardCallEnds();
    Platform().RandSeed = Platform().RandSeed * 1103515245u + 12345u;
    while (KeyPressed()) Platform().RandSeed += ReadKey();

    frameRunning_ = false;
    const long long frame = frames.Begun();
    if (!navigation.RunningUnseen()) {
      FrameFigures figures;
      figures.food = frame;
      navigation.FrameEnded(frame, figures);
    }
    const auto kept = static_cast<std::size_t>(frame);
    if (kept == worldAfter.size()) {
      worldAfter.push_back(Platform().RandSeed);
    } else {
      EXPECT_EQ(worldAfter[kept], Platform().RandSeed)
          << "frame " << frame;  // the branch's own world
    }
    if (const History* history = navigation.history()) {
      mostHistoryBytes = std::max(mostHistoryBytes, history->BytesUsed());
    }
  }

  bool frameRunning_ = false;
};

class HistoryNavigationTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OpenVga();
    run = std::make_unique<FakeRun>();
  }
  void TearDown() override {
    run.reset();
    PlatformTest::TearDown();
  }

  // A session of 1200 frames with keys, in a budget that keeps a keyframe every 240 frames.
  void PlaySession() {
    run->navigation.KeepHistory(64 << 20, nullptr);
    run->userKeys = {{100, 'a'}, {250, 'b'}, {310, 'c'}, {700, 'd'}};
    run->RunTo(1200);
  }
  FakeRun::Wait WorldAt(long long frame) const {
    return {frame, run->worldAfter[static_cast<std::size_t>(frame)]};
  }

  std::unique_ptr<FakeRun> run;
};

// The keyframe at or before the frame is put in place, the frames after it run again
// unseen, and the world waits at the very frame asked for; playing on from there through
// the kept future, its keys included, gives the world that never went back (FakeRun checks
// each frame's).
TEST_F(HistoryNavigationTest, GoingToAFrameWaitsThereAndPlaysOnAsNeverGoneBack) {
  PlaySession();
  struct Case {
    long long frame;
    long long keyframe;
  };
  for (const Case& c : {Case{240, 240}, Case{300, 240}, Case{0, 0}, Case{1100, 960}}) {
    run->waits.clear();
    run->putInPlace.clear();
    ASSERT_TRUE(run->Go(c.frame));
    EXPECT_EQ(run->putInPlace, std::vector<long long>{c.keyframe});
    run->RunTo(1200);
    EXPECT_EQ(run->waits, std::vector<FakeRun::Wait>{WorldAt(c.frame)}) << c.frame;
    EXPECT_EQ(run->navigation.history()->LastFrame(), 1200);
  }
  EXPECT_TRUE(run->dropped.empty());
  EXPECT_EQ(run->replayRecorder.Saved(0).keys.size(), 4u);
}

TEST_F(HistoryNavigationTest, TheTimelineShowsTheFrameGoneToBeforeTheKeptFuture) {
  PlaySession();
  run->atWaits.push_back([this] {
    const TimelineView view = run->navigation.Timeline(kTimelineColumns);
    EXPECT_EQ(view.lastFrame, 1200);
    EXPECT_EQ(view.shownFrame, 300);
    EXPECT_TRUE(view.goneBack);
    // Each column holds the most food of its frames, frame f's being f: 1200 frames in 640
    // columns, frame f in column (f - 1) * 640 / 1200.
    ASSERT_EQ(view.food.size(), 640u);
    EXPECT_EQ(view.food[0], 2u);
    EXPECT_EQ(view.food[320], 602u);
    EXPECT_EQ(view.food[639], 1200u);
    run->navigation.PlayOn();
  });
  ASSERT_TRUE(run->Go(300));
  run->RunTo(1200);
  EXPECT_FALSE(run->navigation.Timeline(kTimelineColumns).goneBack);
}

// A key of the user's at a frame gone to is not of the kept future: that future goes, its
// keys, its figures and keyframes and the outputs' frames after the frame, and the run goes
// on from there as a new branch.
TEST_F(HistoryNavigationTest, AKeyTypedAtAFrameGoneToCutsANewBranch) {
  PlaySession();
  const long long kept = run->navigation.history()->LastFrame();
  run->atWaits.push_back([this] { run->UserTyped('z'); });
  ASSERT_TRUE(run->Go(300));
  EXPECT_TRUE(run->navigation.RunningUnseen());
  run->RunTo(400);
  EXPECT_EQ(run->dropped, std::vector<long long>{300});
  ASSERT_FALSE(run->notices.empty());
  EXPECT_EQ(run->notices.back(),
            "kept future of " + std::to_string(kept - 300) + " frames dropped: a new branch");
  EXPECT_EQ(run->navigation.history()->LastFrame(), 400);
  EXPECT_EQ(run->navigation.history()->KeyframeAtOrBefore(1200)->point.frame, 240);
  EXPECT_FALSE(run->navigation.ReplayDrivesTheRun());
  run->RunTo(1200);  // without 'c' and 'd', which went with the future
  std::string keys;
  for (const ReplayKey& key : run->replayRecorder.Saved(0).keys) keys.push_back(key.key.code);
  EXPECT_EQ(keys, "abz");
}

// Forward beyond the kept future goes as far as it can: to the last frame kept.
// The timeline marks the branch's rule changes, the kept future's among them after going
// back before one; a new branch drops the kept future's with the rest of it.
TEST_F(HistoryNavigationTest, TheTimelineMarksTheRuleChangesOfTheBranch) {
  run->navigation.KeepHistory(64 << 20, nullptr);
  run->RunTo(200);
  run->replayRecorder.RuleChanged({run->steps.Now(), {"MealSatiety", 60}});
  run->RunTo(400);
  run->replayRecorder.RuleChanged({run->steps.Now(), {"MealSatiety", 45}});
  run->RunTo(600);
  // Each with the value it replaced: the original's, then the change before it.
  const std::vector<TimelineRuleChange> marks{{200, "MealSatiety=60", "MealSatiety 35 to 60"},
                                              {400, "MealSatiety=45", "MealSatiety 60 to 45"}};
  EXPECT_EQ(run->navigation.Timeline(kTimelineColumns).ruleChanges, marks);
  run->atWaits.push_back([this, &marks] {
    EXPECT_EQ(run->navigation.Timeline(kTimelineColumns).ruleChanges, marks);
    run->UserTyped('z');
  });
  ASSERT_TRUE(run->Go(100));
  run->RunTo(300);
  EXPECT_TRUE(run->navigation.Timeline(kTimelineColumns).ruleChanges.empty());
  EXPECT_TRUE(run->replayRecorder.Saved(0).ruleChanges.empty());
  EXPECT_TRUE(run->replayPlayer.PendingRuleChanges().empty());  // never played on this branch
}

TEST_F(HistoryNavigationTest, GoingForwardPastTheKeptFutureStopsAtItsEnd) {
  PlaySession();
  struct Case {
    long long from;
    void (*forward)(HistoryNavigation& navigation);
  };
  for (const Case& c : {Case{300, [](HistoryNavigation& n) { n.GoTo(1'000'000); }},
                        Case{1190, [](HistoryNavigation& n) { n.StepForward(); }},
                        Case{1200, [](HistoryNavigation& n) { n.StepForward(); }}}) {
    const long long end = run->navigation.history()->LastFrame();
    run->waits.clear();
    run->atWaits.push_back([&] { c.forward(run->navigation); });
    ASSERT_TRUE(run->Go(c.from));
    run->RunTo(end);
    EXPECT_EQ(run->waits, (std::vector<FakeRun::Wait>{WorldAt(c.from), WorldAt(end)})) << c.from;
  }
}

// Without a history, going to a frame does nothing.
TEST_F(HistoryNavigationTest, WithoutAHistoryThereIsNothingToGoTo) {
  run->RunTo(10);
  EXPECT_FALSE(run->Go(5));
  EXPECT_TRUE(run->putInPlace.empty());
  EXPECT_FALSE(run->navigation.RunningUnseen());
  EXPECT_EQ(run->navigation.Timeline(kTimelineColumns), TimelineView{});
}

// In a budget that holds a few keyframes, the older are thinned as the session goes back
// and runs on from there: every frame is still reached exactly, and the history keeps to
// its budget.
TEST_F(HistoryNavigationTest, ThinnedKeyframesStillReachEveryFrame) {
  constexpr std::size_t kBudget = 160 << 10;
  run->navigation.KeepHistory(kBudget, nullptr);
  run->userKeys = {{30, 'a'}, {2000, 'b'}, {4100, 'c'}};
  const auto goAndPlayOn = [&](long long frame, long long to) {
    run->waits.clear();
    ASSERT_TRUE(run->Go(frame));
    run->RunTo(to);
    EXPECT_EQ(run->waits, std::vector<FakeRun::Wait>{WorldAt(frame)});
  };
  run->RunTo(3000);
  for (const long long frame : {2990LL, 10LL, 1500LL}) goAndPlayOn(frame, 3000);
  goAndPlayOn(2500, 12000);  // on past the kept future: new keyframes, the older thinned
  for (const long long frame : {1LL, 4100LL, 11999LL, 7000LL}) goAndPlayOn(frame, 12000);
  const History& history = *run->navigation.history();
  EXPECT_LE(run->mostHistoryBytes, kBudget);
  EXPECT_LT(history.KeyframeCount(), 12000u / 240 / 4);
  EXPECT_EQ(history.KeyframeAtOrBefore(0)->point.frame, 0);
  EXPECT_EQ(run->replayRecorder.Saved(0).keys.size(), 3u);
}

}  // namespace
}  // namespace zot::testing
