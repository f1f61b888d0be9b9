#pragma once
// One session of the program on the platform, for every display: the window, the page or
// none. The session owns the run's parts (the frames, the key script, the replay, the
// outputs, the states, the history's navigation), is the platform's display, key source and
// clock while the program runs, routes what they and the display report to its parts, and
// decides what the user's requests in the display do.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/rules.h"
#include "common/zotling_events.h"
#include "gfx/devices.h"
#include "gfx/platform_world.h"
#include "gfx/wait_path.h"
#include "port/displays/display_backend.h"
#include "port/outputs/dump.h"
#include "port/outputs/run_output.h"
#include "port/outputs/zotling_book.h"
#include "port/run/book_numbers.h"
#include "port/run/frames.h"
#include "port/run/history.h"
#include "port/run/history_navigation.h"
#include "port/run/inspection.h"
#include "port/run/key_script_player.h"
#include "port/run/options.h"
#include "port/run/replay.h"
#include "port/run/run_status.h"
#include "port/states/state_file.h"

namespace zot {

// Reads the figures of the program's world, once a frame has ended.
using FigureReader = FrameFigures (*)();

// What the session runs, handed over by the program entry.
struct Program {
  // A new world for the program, of the program's own kind; without it, one of the shared
  // words' kind.
  std::unique_ptr<PlatformWorld> (*makeWorld)() = nullptr;
  void (*run)() = nullptr;
  StateDumper dumpState = nullptr;     // for --dump
  FigureReader readFigures = nullptr;  // for --stats and --plot
  StateKeeper keepState = nullptr;     // for --save-state and saving in a display
  StateLoader loadState = nullptr;     // for --load-state, with the platform's part in place
  void (*resume)() = nullptr;          // the program from inside a loaded world on
  // The rules of the world, a variable of the program's: set by the session alone, through
  // Session::SetRules.
  void (*setRules)(const WorldRules& rules) = nullptr;
  WorldRules (*readRules)() = nullptr;
  // What the player set in the world, which the status line names when going back changes it.
  PlayerSettings (*readSettings)() = nullptr;
  ZotlingReader readZotlings = nullptr;  // for the id book and --zotlings
  ZotlingReaders zotlings{};             // for the inspector of a display
};

// Opens the session's display, or gives null with the reason in error.
using DisplayMaker = std::function<std::unique_ptr<DisplayBackend>(std::string& error)>;
// Takes a message of the session that a program of its own writes on standard error.
using ErrorSink = std::function<void(const std::string& message)>;

class Session final : public Display,
                      public KeySource,
                      public Clock,
                      private DisplayReports,
                      private NavigationHost {
 public:
  Session(Options options, const Program& program, DisplayMaker makeDisplay);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // An output of the run, or another observer of its frames; outputs are written at the
  // end in the order they were added.
  void AddOutput(std::unique_ptr<RunOutput> output) { outputs_.push_back(std::move(output)); }
  // A session embedded in another program, asked before Run: the stop signals stay that
  // program's, and the session's messages go to reportError, not to standard error.
  void Embed(ErrorSink reportError);
  // Runs the program to its end, however it ends, and then writes the outputs; gives the
  // exit code.
  int Run();
  // Opens the display and makes the session the platform's devices, as Run does before
  // the program starts; for tests that drive the platform themselves. False with the
  // reason in error.
  bool Attach(std::string& error);

  // The one place that sets the rules of the run's world: at its start, those of its
  // replay, of the state it loads or the original's, with the rules given over them; and
  // at a rule change during the run.
  void SetRules(const WorldRules& rules);
  // The rules the world is played by now.
  WorldRules RulesNow() const;
  // The rules from the next frame on: those in force, with the changes asked for and not
  // yet applied over them.
  WorldRules RulesAhead() const;

  // The text --dump writes, for the run as it is now.
  std::string DumpText() const;
  // The replay of the session so far.
  Replay SavedReplay() const;
  // Whether the user loaded a state in the display during the session, which its replay
  // cannot tell.
  bool StateLoadedByUser() const { return stateLoadedByUser_; }
  // Keeps the id book of the run's Zotlings (port/outputs/zotling_book.h); asked before Run.
  void KeepZotlingBook() { keepZotlingBook_ = true; }
  // The id book, or null when it is not kept; the session owns it.
  const ZotlingBook* zotlingBook() const { return zotlingBook_.get(); }
  // The --lineage text of the run so far; empty when the book is not kept.
  std::string LineageText() const { return zotlingBook_ ? zotlingBook_->LineageCsv() : ""; }
  // The session's history, or null when it is off.
  const History* history() const { return navigation_.history(); }
  // Whether a replay drives the run now, whose rule changes are its own: the user's are not
  // taken.
  bool ReplayPlays() const { return navigation_.ReplayDrivesTheRun(); }
  // Whether a Zotling of the number lived in the session, for a display's inspector.
  bool ZotlingLived(long long number) const { return inspection_.Lived(number); }

  // The run's parts.
  FrameCounter frames;
  KeyScriptPlayer keyScript;
  ReplayPlayer replayPlayer;
  ReplayRecorder replayRecorder;

  // The platform's devices.
  void ModeOpened(int width, int height, int colours) override;
  void FrameBegins() override;
  void FrameEnded() override;
  void SetCaptionDetail(const std::string& detail) override;
  void KeyboardCallBegins(bool reading) override;
  void KeyboardCallEnds() override;
  void Poll() override;
  bool AwaitKeys() override;
  void KeyTyped(const Keystroke& key) override;
  void Sleep(std::uint16_t milliseconds) override;

 private:
  // What the display reports.
  void UserTyped(const Keystroke& key) override;
  void UserAsked(DisplayRequest request) override;
  void UserOpenedState(const OpenedStateFile& file) override;
  void UserWentTo(long long frame) override;
  void UserChangedRule(const RuleSetting& setting) override { RuleChangeAsked(setting); }
  void UserInspects(const InspectorAsk& ask) override;
  void ShowInspection();
  bool WaitForKeyInDisplay();

  // What the history's navigation needs.
  long long FramesDone() const override {
    return frameRunning_ ? frames.Begun() - 1 : frames.Begun();
  }
  bool PutWorldInPlace(const SavedState& state, std::string& error) override;
  long long LastFrameToldToOutputs() const override;
  void DropOutputFramesAfter(long long framesBegun) override;
  void ShowNotice(const std::string& notice) override { display_->ShowNotice(notice); }
  ZOT_WAIT_PATH void PollDisplay() override { display_->Poll(); }
  bool WantsTimeline() const override { return display_->WantsTimeline(); }
  void ShowTimeline(const TimelineView& timeline) override { display_->ShowTimeline(timeline); }
  void WaitForUser() override;
  void KeyframeInPlace(const Keyframe& keyframe) override;
  void ZotlingsOfLoadedState();
  void StartZotlingBook();
  // Whether the session can ever go back in its history; asked before the key script starts.
  bool MayGoBack() const;
  void MarkKeyframesWithTheBook();

  void ShowCaption();
  // The display's status line, when its facts changed (session_status.cpp).
  void StartStatus();
  void ShowStatus();
  void StatusAtFrameEnd(long long frame, const FrameFigures& figures);
  void StatusGoingBack();
  void WaitAtFrameGoneTo(long long frame);

  // Rule changes (session_rules.cpp): asked for by the key script, by --rule-from at its
  // frame or by the display, applied at the start step of the next frame begun, or at once at
  // a frame gone to; a replay's or the kept future's played at their points.
  void RuleChangeAsked(const RuleSetting& setting);
  void TakeScriptRuleChanges();
  void AskRuleChangesAt(long long framesBegun);
  bool RuleChangedNow(const RuleSetting& setting) const;
  void ApplyAskedRuleChanges() {
    if (!rulesAsked_.empty()) ApplyRuleChangesAsked();
  }
  void ApplyRuleChangesAsked();
  void PlayRuleChangesDue(StepKind kind);
  void ApplyRuleChange(const RuleSetting& setting, const RunPoint& point, bool replayed);
  void ShowRules();

  void ReportError(const std::string& message) const;
  bool StartOutputs();
  bool FinishOutputs();
  int RunProgram();
  void BeginStep(StepKind kind);
  void StopIfAsked();
  [[noreturn]] void StopFromOutsideAndHalt(int exitCode);
  void SaveAskedState(long long framesBegun);
  // The files of the display's requests: the desktop's numbered files, none in a page.
  void TakeScreenshot();
  void WriteNumberedState(SavedState& state);
  void LoadNewestState();

  Options options_;
  Program program_;
  // The world the program runs in, which every other part may reach as long as it lives: made
  // first and gone last. The thread that makes the session points at it until the session
  // ends, and so does the thread that runs the program.
  std::unique_ptr<PlatformWorld> world_;
  WorldOnThisThread worldOnThisThread_{*world_};
  DisplayMaker makeDisplay_;
  std::unique_ptr<DisplayBackend> display_;
  WindowSettings settings_;
  std::string captionDetail_;  // the program's
  RunSteps steps_{frames};
  std::vector<std::unique_ptr<RunOutput>> outputs_;
  bool figuresWanted_ = false;
  bool outputFailed_ = false;  // an output written as the run goes failed: the run ends
  bool outputsWantFigures_ = false;
  bool outputsWantFrameEnds_ = false;
  bool keepZotlingBook_ = false;
  bool embedded_ = false;
  ErrorSink reportError_;  // none: standard error
  std::unique_ptr<ZotlingBook> zotlingBook_;
  long long outputsFrame_ = 0;  // the last frame of the timeline whose end the outputs were told of
  bool stateSaveAsked_ = false;
  bool stateLoadedByUser_ = false;
  bool frameRunning_ = false;   // between a frame's start and its end
  bool waitingForKey_ = false;  // in the display's wait for a key, between updates
  // A headless replay without an end: the frame starts met since its last key was read and
  // its last rule change played.
  std::optional<int> framesAfterTheReplay_;
  RunStatus status_;
  std::vector<RuleSetting> rulesAsked_;            // for the next frame's start, in the order asked
  SlotsAsNumbers slotNumbers_{program_.zotlings};  // without the id book
  BookNumbers bookNumbers_;
  Inspection inspection_{program_.zotlings, slotNumbers_};
  HistoryNavigation navigation_{*this, steps_, keyScript, replayPlayer, replayRecorder};
};

}  // namespace zot
