#include "port/run/session.h"

#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <utility>

#include "common/common_world.h"
#include "gfx/console.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"
#include "gfx/wait_path.h"
#include "port/outputs/output_files.h"
#include "port/run/stop_signals.h"

namespace zot {

namespace {
// Memory that the port's code could not have during the run is answered as the platform
// answers a heap block that the program cannot have: the run-time error on the text screen,
// and exit code 203.
int AnswerHeapFailure() {
  try {
    HeapBlockNotHad();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
}

// A failed start or a heap block that could not be had leaves its message on the text
// screen, which a headless run never shows and a window takes away as the program ends:
// the message is reported as well.
std::string LastTextLine() {
  for (int row = Platform().Console.row - 1; row >= 0; --row) {
    if (std::string line = TextRowAsUtf8(row); !line.empty()) return line;
  }
  return "";
}
}  // namespace

Session::Session(Options options, const Program& program, DisplayMaker makeDisplay)
    : options_(std::move(options)),
      program_(program),
      world_(program.makeWorld != nullptr ? program.makeWorld() : std::make_unique<CommonWorld>()),
      makeDisplay_(std::move(makeDisplay)),
      settings_(options_.window) {
  TakeScriptRuleChanges();
}

Session::~Session() {
  UseDevices(nullptr, nullptr, nullptr);
  if (zotlingBook_ && Common().ZotlingListener == zotlingBook_.get())
    Common().ZotlingListener = nullptr;
}

void Session::Embed(ErrorSink reportError) {
  embedded_ = true;
  reportError_ = std::move(reportError);
}

void Session::ReportError(const std::string& message) const {
  if (reportError_) {
    reportError_(message);
  } else {
    std::cerr << "zotlings: " << message << "\n";
  }
}

bool Session::StartOutputs() {
  std::string error;
  for (const auto& output : outputs_) {
    if (!output->Start(error)) {
      ReportError(error);
      return false;
    }
  }
  return true;
}

bool Session::FinishOutputs() {
  bool ok = true;
  for (const auto& output : outputs_) {
    std::string error;
    if (!output->Finish(error)) {
      ReportError(error);
      ok = false;
    }
  }
  return ok;
}

ZOT_WAIT_PATH int Session::Run() {
  StartZotlingBook();
  if (options_.loadState) {
    std::string error;
    if (!PutWorldInPlace(*options_.loadState, error)) {
      ReportError("--load-state " + options_.loadStatePath + ": " + error);
      return kExitUsage;
    }
    ZotlingsOfLoadedState();
  }
  if (!embedded_) CatchStopSignals();
  // The world's rules: a replay's, or the loaded state's (the original's without one), with
  // the rules given over them, which a replay's agree with.
  WorldRules rules = options_.replay      ? options_.replay->rules
                     : options_.loadState ? RulesNow()
                                          : WorldRules{};
  for (const RuleSetting& setting : options_.rules) ApplyRuleSetting(rules, setting);
  SetRules(rules);
  if (options_.replay) {
    SetFixedSeed(options_.replay->seed);
    replayPlayer.Start(*options_.replay);
    if (options_.headless && !options_.replay->end) framesAfterTheReplay_ = 0;
  } else {
    SetFixedSeed(options_.seed);
  }
  // The history goes back to any frame by the keys recorded after a keyframe.
  if (!options_.saveReplay.empty() || options_.keepReplay || options_.historyMemoryMib > 0) {
    replayRecorder.Start();
    replayRecorder.RulesAtStart(RulesNow());
    if (options_.loadState) {
      replayRecorder.StateLoaded({options_.loadStatePath, options_.loadState->checksum});
    }
  }
  frames.SetLimit(options_.frames);
  if (options_.historyMemoryMib > 0) {
    navigation_.KeepHistory(static_cast<std::size_t>(options_.historyMemoryMib) << 20,
                            program_.keepState);
    MarkKeyframesWithTheBook();
    figuresWanted_ = program_.readFigures != nullptr;
  }
  for (const auto& output : outputs_) {
    outputsWantFigures_ |= output->WantsFigures() && program_.readFigures != nullptr;
  }
  figuresWanted_ |= outputsWantFigures_;
  int code = kExitOk;
  std::string error;
  if (!Attach(error)) {
    ReportError("cannot open a window: " + error + " (use --headless to run without one)");
    code = kExitGraphicsFailure;
  } else if (!StartOutputs()) {
    code = kExitOutputFailure;
  } else {
    keyScript.Start(std::move(options_.keys), frames.Begun());  // no history yet to go back in
    StartStatus();
    try {
      code = display_->Run([this] {
        // The thread that runs the program (the window's is one of its own) works in the
        // session's world; the thread ends with the program, or is the session's own.
        ThisWorld = world_.get();
        return RunProgram();
      });
    } catch (const std::bad_alloc&) {
      code = AnswerHeapFailure();  // the window's own, on its thread
    }
  }
  if (code == kExitGraphicsFailure || code == kExitHeapFailure) {
    if (const std::string line = LastTextLine(); !line.empty()) ReportError(line);
  }
  DropOutputFramesAfter(FramesDone());  // the kept future after a frame gone to, where it ended
  if (!FinishOutputs() && code == kExitOk) {
    code = kExitOutputFailure;
  }
  UseDevices(nullptr, nullptr, nullptr);
  if (display_) {
    // The frames since the last hand-over, which a throttled one left out, and the end.
    navigation_.ShowChangedTimeline();
    display_->ProgramEnded(code);
  }
  return code;
}

bool Session::Attach(std::string& error) {
  display_ = makeDisplay_(error);
  if (!display_) {
    return false;
  }
  display_->ReportTo(*this);
  ShowRules();  // those set before the display was there
  UseDevices(this, this, this);
  return true;
}

int Session::RunProgram() {
  for (bool resume = options_.loadState.has_value();;) {
    try {
      (resume ? program_.resume : program_.run)();
    } catch (const ProgramExit& exit) {
      return exit.code;
    } catch (const WorldLoaded&) {
      resume = true;
    } catch (const std::bad_alloc&) {
      return AnswerHeapFailure();
    }
  }
}

void Session::SetRules(const WorldRules& rules) {
  if (program_.setRules != nullptr) program_.setRules(rules);
  if (display_) ShowCaption();
  ShowRules();
}

WorldRules Session::RulesNow() const {
  return program_.readRules != nullptr ? program_.readRules() : WorldRules{};
}

std::string Session::DumpText() const { return StateDumpText(frames.Begun(), program_.dumpState); }

Replay Session::SavedReplay() const { return replayRecorder.Saved(SeedUsed()); }

// The platform's devices.

void Session::ModeOpened(int width, int height, int colours) {
  replayRecorder.ModeOpened(steps_.Now(), width, height, colours);
  if (zotlingBook_) zotlingBook_->WorldOpened();
  if (navigation_.RunningUnseen()) return;  // the outputs and the history have seen it
  navigation_.WorldBegan(frames.Begun(), NewWorldKind(width));
  if (status_.On()) {
    status_.WorldBegan();
    ShowStatus();
  }
  for (const auto& output : outputs_) output->ModeOpened();
}

ZOT_WAIT_PATH void Session::FrameBegins() {
  const long long begun = frames.Begun();
  frameRunning_ = false;
  const bool arrived = navigation_.ArrivesAt(begun);
  // While the frames up to one gone to run again, nothing but the run's points sees them.
  const bool goingBack = navigation_.RunningUnseen();
  if (!goingBack) {
    navigation_.FrameBoundary(steps_.Now());
    for (const auto& output : outputs_) output->FrameBoundary(begun);
    if (arrived) WaitAtFrameGoneTo(begun);
    // The user reads what the display shows over the world (its help): the world holds here
    // until it closes, and nothing the program sees changes.
    while (display_->HoldsTheWorld() && display_->WaitForKey()) StopIfAsked();
    if (stateSaveAsked_) {
      stateSaveAsked_ = false;
      SaveAskedState(begun);
    }
  }
  BeginStep(StepKind::FrameStart);
  StopIfAsked();
  if (frames.LimitReached()) {
    StopFromOutsideAndHalt(kExitOk);
  }
  if (!goingBack) {
    const auto step = keyScript.Release(begun);
    AskRuleChangesAt(begun);
    ApplyAskedRuleChanges();  // the script's just released and --rule-from's, before its step
    if (step) navigation_.TakeStep(*step);
    for (const auto& output : outputs_) {
      output->FrameBegun(begun);
      outputFailed_ |= output->Failed();
    }
  }
  frames.Count();
  if (zotlingBook_) zotlingBook_->FrameBegins(frames.Begun(), program_.readZotlings);
  steps_.FrameBegun();
  frameRunning_ = true;
}

void Session::FrameEnded() {
  frameRunning_ = false;
  const long long frame = frames.Begun();
  if (inspection_.Active() && !navigation_.RunningUnseen()) ShowInspection();
  if (!figuresWanted_ && !outputsWantFrameEnds_) return;
  // A frame that the outputs were told of is one of the kept future, played again or run
  // again unseen on the way to a frame gone to: they have its figures.
  const bool toOutputs = frame > outputsFrame_;
  const bool unseen = navigation_.RunningUnseen();
  if (unseen && !(toOutputs && (outputsWantFigures_ || outputsWantFrameEnds_))) return;
  const FrameFigures figures = figuresWanted_ ? program_.readFigures() : FrameFigures{};
  if (!unseen && figuresWanted_) navigation_.FrameEnded(frame, figures);
  if (!unseen && figuresWanted_ && status_.On()) StatusAtFrameEnd(frame, figures);
  if (toOutputs) {
    for (const auto& output : outputs_) {
      output->FrameEnded(frame, figuresWanted_ ? &figures : nullptr);
      outputFailed_ |= output->Failed();
    }
    outputsFrame_ = frame;
  }
}

long long Session::LastFrameToldToOutputs() const {
  return outputsWantFigures_ || outputsWantFrameEnds_ ? outputsFrame_
                                                      : std::numeric_limits<long long>::max();
}

// The session's timeline holds no more the frames after this many, which the outputs drop.
void Session::DropOutputFramesAfter(long long framesBegun) {
  if (zotlingBook_) zotlingBook_->Cut();  // a new branch, or the run's end: the present stays
  if (framesBegun >= outputsFrame_) return;
  for (const auto& output : outputs_) {
    output->DropFramesAfter(framesBegun);
    outputFailed_ |= output->Failed();
  }
  outputsFrame_ = framesBegun;
}

void Session::SetCaptionDetail(const std::string& detail) {
  captionDetail_ = detail;
  ShowCaption();
}

// The program's detail, after the rules when the world is a variant.
void Session::ShowCaption() {
  const std::string variant = RulesText(RulesNow());
  if (status_.On()) {
    status_.RulesAre(variant);
    ShowStatus();
  }
  display_->SetCaptionDetail(variant.empty()          ? captionDetail_
                             : captionDetail_.empty() ? variant
                                                      : variant + " - " + captionDetail_);
}

void Session::KeyboardCallBegins(bool reading) {
  if (reading && !navigation_.RunningUnseen()) {
    for (const auto& output : outputs_) {
      output->KeyRead();
      outputFailed_ |= output->Failed();
    }
  }
  BeginStep(StepKind::KeyboardCall);
}

void Session::KeyboardCallEnds() {
  replayRecorder.KeyboardCallEnds();
  if (status_.facts().paused) {
    status_.KeyWaitEnds();
    ShowStatus();
  }
}

ZOT_WAIT_PATH void Session::Poll() {
  StopIfAsked();
  if (!navigation_.RunningUnseen()) {
    display_->Poll();
    navigation_.KeepTimelineCurrent();
  }
}

ZOT_WAIT_PATH bool Session::AwaitKeys() {
  if (navigation_.KeyWaitOnTheWay()) return true;
  std::optional<HistoryStep> step;
  if (keyScript.ReleaseNextNow(frames.Begun(), step)) {
    if (step) navigation_.TakeStep(*step);
    return true;
  }
  if (navigation_.ReleaseNextKeyNow()) {
    return true;  // an edited replay's key may come later than this wait
  }
  navigation_.ShowChangedTimeline();  // the world stands still: the timeline shows where
  if (status_.On()) {
    status_.KeyWaitBegins(Graphics().open);  // in a world, the only key wait is the pause
    ShowStatus();
  }
  return WaitForKeyInDisplay();
}

void Session::KeyTyped(const Keystroke& key) {
  navigation_.KeyTyped();
  replayRecorder.KeyTyped(steps_.Now(), key);
}

ZOT_WAIT_PATH void Session::Sleep(std::uint16_t milliseconds) {
  BeginStep(StepKind::Pause);
  if (!navigation_.RunningUnseen()) {
    navigation_.KeepTimelineCurrent();
    display_->Pause(milliseconds);
  }
  StopIfAsked();
}

void Session::BeginStep(StepKind kind) {
  steps_.Begin();
  if (kind == StepKind::KeyboardCall) {
    replayRecorder.KeyboardCallBegins(steps_.Now());
    navigation_.ReleaseDueKeys();
  }
  // Before the end: a change at a frame gone to comes at the step where the run was stopped.
  PlayRuleChangesDue(kind);
  if (replayPlayer.EndReached(steps_.Now())) {
    StopFromOutsideAndHalt(kExitOk);
  }
  // A run ends by itself only at a key, within the frame that reads it: the world ends at
  // Escape, a pause at the key after Space, and the title waits for one. A replay without
  // an end whose frames go on after its last key was read, and its last rule change played,
  // was cut before its end line: played headless, where no key could ever come to end it,
  // it ends after one whole frame more, at the next frame's start.
  if (framesAfterTheReplay_ && kind == StepKind::FrameStart) {
    const bool nothingLeft = !replayPlayer.Playing() && !KeystrokesWaiting();
    framesAfterTheReplay_ = nothingLeft ? *framesAfterTheReplay_ + 1 : 0;
    if (*framesAfterTheReplay_ == 2) StopFromOutsideAndHalt(kExitOk);
  }
  // An output that could not write its file ends the run here, at the start of a step as a
  // replay's end does, so that the run's replay ends at the same point.
  if (outputFailed_) {
    StopFromOutsideAndHalt(kExitOutputFailure);
  }
}

void Session::StopIfAsked() {
  if (const int signal = StopSignalCaught(); signal != 0) {
    StopFromOutsideAndHalt(ExitCodeAfterSignal(signal));
  }
}

void Session::StopFromOutsideAndHalt(int exitCode) {
  RunPoint end = steps_.Now();
  // Waiting at a frame gone to, the run stands at a frame boundary before the next frame's
  // start step: a run stopped at a boundary ends once that step begins, and so must its
  // replay.
  if (navigation_.WaitingAtFrame()) ++end.step;
  replayRecorder.StopFromOutside(end);
  Halt(exitCode);
}

// What the display reports.

void Session::UserTyped(const Keystroke& key) {
  if (navigation_.ReplayDrivesTheRun()) {
    return;  // a replay's keys alone drive the run while it plays
  }
  navigation_.PlayOn();  // a key for the program plays on from a frame gone to
  TypeKey(key);
}

void Session::UserAsked(DisplayRequest request) {
  switch (request) {
    case DisplayRequest::Screenshot: TakeScreenshot(); return;
    case DisplayRequest::SaveState: stateSaveAsked_ = true; return;
    case DisplayRequest::LoadState: LoadNewestState(); return;
    case DisplayRequest::Quit: StopFromOutsideAndHalt(kExitOk);
    case DisplayRequest::Fullscreen: settings_.fullscreen = !settings_.fullscreen; break;
    case DisplayRequest::SquarePixels: settings_.squarePixels = !settings_.squarePixels; break;
    case DisplayRequest::IntegerScale: settings_.integerScale = !settings_.integerScale; break;
    case DisplayRequest::Back:
      StatusGoingBack();
      navigation_.StepBack();
      return;
    case DisplayRequest::Forward:
      StatusGoingBack();
      navigation_.StepForward();
      return;
    case DisplayRequest::PlayOn: navigation_.PlayOn(); return;
  }
  display_->ApplySettings(settings_);
}

void Session::UserOpenedState(const OpenedStateFile& file) {
  std::string error;
  const auto state = ParseStateChunk(file.chunkText, file.width, file.height, file.pixels, error);
  if (state && PutWorldInPlace(*state, error)) {
    ZotlingsOfLoadedState();
    stateLoadedByUser_ = true;
    outputsFrame_ = frames.Begun();  // the outputs are told of the loaded world's frames
    navigation_.StateLoaded();
    status_.WorldLoaded();
    display_->ShowNotice(LoadedNotice(file.name));
    throw WorldLoaded{};
  }
  display_->ShowNotice(NotLoadedNotice(file.name, error));
}

void Session::UserWentTo(long long frame) {
  StatusGoingBack();
  navigation_.GoTo(frame);
}

// Answered at once while the program waits for a key, between its updates, else at the
// frame's end: a display's look may come in the middle of an update, in its Delay.
void Session::UserInspects(const InspectorAsk& ask) {
  inspection_.Ask(ask);
  if (waitingForKey_) ShowInspection();
}

// The display's wait, which a loaded state may leave by throwing.
ZOT_WAIT_PATH bool Session::WaitForKeyInDisplay() {
  struct Waiting {
    bool& flag;
    explicit Waiting(bool& waiting) : flag(waiting) { flag = true; }
    ~Waiting() { flag = false; }
  } waiting(waitingForKey_);
  return display_->WaitForKey();
}

void Session::ShowInspection() {
  if (const auto view = inspection_.Look(frames.Begun())) display_->ShowInspection(*view);
}

bool Session::PutWorldInPlace(const SavedState& state, std::string& error) {
  if (!PutStateInPlace(state, program_.loadState, error)) {
    return false;
  }
  frames.SetBegun(state.frames);
  frameRunning_ = false;  // the world stands at the boundary after its frames
  for (const auto& output : outputs_) output->ModeOpened();
  if (display_) ShowCaption();  // the state's rules may be others
  ShowRules();
  return true;
}

// The id book, when an output or the display asks for it, listening to the simulation.
// (Outside Run: the page's list of the functions on its wait path names Run's lambda.)
void Session::StartZotlingBook() {
  for (const auto& output : outputs_) {
    outputsWantFrameEnds_ |= output->WantsFrameEnds();
    keepZotlingBook_ |= output->WantsZotlingBook();
  }
  if (!keepZotlingBook_) return;
  zotlingBook_ = std::make_unique<ZotlingBook>();
  Common().ZotlingListener = zotlingBook_.get();
  bookNumbers_.Use(*zotlingBook_);
  inspection_.FollowBy(bookNumbers_);  // the inspector follows the book's numbers
  for (const auto& output : outputs_) {
    output->UseZotlingBook(*zotlingBook_, program_.readZotlings);
    if (!MayGoBack()) output->SessionNeverGoesBack(*zotlingBook_);
  }
}

// Going back needs the history, and a key script step or a display, which a headless run
// has not, to ask for it.
bool Session::MayGoBack() const {
  return options_.historyMemoryMib > 0 && (!options_.headless || options_.keys.GoesBack());
}

void Session::MarkKeyframesWithTheBook() {
  if (zotlingBook_) navigation_.MarkKeyframesWith([this] { return zotlingBook_->Mark(); });
}

// A state's world replaces the present: the book numbers its Zotlings afresh, and what it
// kept of a future is not the world's any more.
void Session::ZotlingsOfLoadedState() {
  if (!zotlingBook_) return;
  zotlingBook_->Cut();
  zotlingBook_->StateLoaded();
}

void Session::KeyframeInPlace(const Keyframe& keyframe) {
  if (zotlingBook_ && keyframe.zotlings) zotlingBook_->PutBack(*keyframe.zotlings);
}

// One wait at a frame gone to: a stop, a state asked for, and the run's end when no key can
// come.
ZOT_WAIT_PATH void Session::WaitForUser() {
  if (inspection_.Active()) ShowInspection();  // the frame gone to
  if (!WaitForKeyInDisplay()) {
    StopFromOutsideAndHalt(kExitOk);
  }
  StopIfAsked();
  if (stateSaveAsked_) {
    stateSaveAsked_ = false;
    SaveAskedState(frames.Begun());
  }
}

// At the frame boundary after the request: the state, for the display to hand to the user,
// or as the first free numbered file.
void Session::SaveAskedState(long long framesBegun) {
  SavedState state = CaptureState(framesBegun, program_.keepState);
  const std::string text = StateChunkText(state);
  std::string error;
  if (!StateTextFits(text, error)) {
    display_->ShowNotice("the state cannot be saved: " + error);  // it could not be loaded
  } else if (!display_->TakeSavedState(text, state.screen)) {
    WriteNumberedState(state);
  }
}

}  // namespace zot
