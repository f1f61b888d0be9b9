#include "port/run/session.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <new>
#include <utility>

#include "gfx/console.h"
#include "gfx/runtime.h"
#include "port/outputs/output_files.h"
#include "port/run/stop_signals.h"

namespace zot {

namespace {
// How far the display's back and forward keys go each time: held, they run on.
constexpr long long kHistoryStepFrames = 30;
// How often the display's timeline is drawn again while the world runs: a look at the
// clock every so many frames, a new timeline every so long.
constexpr long long kTimelineEvery = 64;
constexpr auto kTimelineInterval = std::chrono::milliseconds(100);
constexpr int kTimelineColumns = 640;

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
// the message goes to standard error as well.
void ReportLastTextLine() {
  for (int row = Console.row - 1; row >= 0; --row) {
    if (const std::string line = TextRowAsUtf8(row); !line.empty()) {
      std::cerr << "zotlings: " << line << "\n";
      return;
    }
  }
}
}  // namespace

Session::Session(Options options, const Program& program, DisplayMaker makeDisplay)
    : options_(std::move(options)),
      program_(program),
      makeDisplay_(std::move(makeDisplay)),
      settings_{options_.squarePixels, options_.integerScale, options_.fullscreen} {}

Session::~Session() { UseDevices(nullptr, nullptr, nullptr); }

bool Session::StartOutputs() {
  std::string error;
  for (const auto& output : outputs_) {
    if (!output->Start(error)) {
      std::cerr << "zotlings: " << error << "\n";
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
      std::cerr << "zotlings: " << error << "\n";
      ok = false;
    }
  }
  return ok;
}

int Session::Run() {
  if (options_.loadState) {
    std::string error;
    if (!PutWorldInPlace(*options_.loadState, error)) {
      std::cerr << "zotlings: --load-state " << options_.loadStatePath << ": " << error << "\n";
      return kExitUsage;
    }
  }
  CatchStopSignals();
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
    history_ = std::make_unique<History>(static_cast<std::size_t>(options_.historyMemoryMib) << 20,
                                         program_.keepState);
    figuresWanted_ = program_.readFigures != nullptr;
  }
  for (const auto& output : outputs_) {
    outputsWantFigures_ |= output->WantsFigures() && program_.readFigures != nullptr;
  }
  figuresWanted_ |= outputsWantFigures_;
  int code = kExitOk;
  std::string error;
  if (!Attach(error)) {
    std::cerr << "zotlings: cannot open a window: " << error
              << " (use --headless to run without one)\n";
    code = kExitGraphicsFailure;
  } else if (!StartOutputs()) {
    code = kExitOutputFailure;
  } else {
    keyScript.Start(std::move(options_.keys), frames.Begun());  // no history yet to go back in
    try {
      code = display_->Run([this] { return RunProgram(); });
    } catch (const std::bad_alloc&) {
      code = AnswerHeapFailure();  // the window's own, on its thread
    }
  }
  if (code == kExitGraphicsFailure || code == kExitHeapFailure) {
    ReportLastTextLine();
  }
  DropOutputFramesAfter(FramesDone());  // the kept future after a frame gone to, where it ended
  if (!FinishOutputs() && code == kExitOk) {
    code = kExitOutputFailure;
  }
  UseDevices(nullptr, nullptr, nullptr);
  if (display_) display_->ProgramEnded(code);
  return code;
}

bool Session::Attach(std::string& error) {
  display_ = makeDisplay_(error);
  if (!display_) {
    return false;
  }
  display_->ReportTo(*this);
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
}

WorldRules Session::RulesNow() const {
  return program_.readRules != nullptr ? program_.readRules() : WorldRules{};
}

std::string Session::DumpText() const { return StateDumpText(frames.Begun(), program_.dumpState); }

Replay Session::SavedReplay() const { return replayRecorder.Saved(SeedUsed()); }

// The platform's devices.

void Session::ModeOpened(int width, int height, int colours) {
  replayRecorder.ModeOpened(steps_.Now(), width, height, colours);
  if (goingTo_) return;  // the outputs and the history have seen it
  if (history_) history_->WorldBegan(frames.Begun());
  for (const auto& output : outputs_) output->ModeOpened();
}

void Session::FrameBegins() {
  const long long begun = frames.Begun();
  frameRunning_ = false;
  bool arrived = false;
  if (goingTo_ && begun >= *goingTo_) {
    goingTo_.reset();
    arrived = true;
  }
  // While the frames up to one gone to run again, nothing but the run's points sees them.
  const bool goingBack = goingTo_.has_value();
  if (!goingBack) {
    if (history_) history_->FrameBoundary(steps_.Now());
    for (const auto& output : outputs_) output->FrameBoundary(begun);
    if (arrived) WaitAtFrameGoneTo();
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
    if (const auto step = keyScript.Release(begun)) TakeHistoryStep(*step);
    for (const auto& output : outputs_) {
      output->FrameBegun(begun);
      outputFailed_ |= output->Failed();
    }
  }
  frames.Count();
  steps_.FrameBegun();
  frameRunning_ = true;
}

void Session::FrameEnded() {
  frameRunning_ = false;
  const long long frame = frames.Begun();
  if (!figuresWanted_) return;
  // A frame that the outputs were told of is one of the kept future, played again or run
  // again unseen on the way to a frame gone to: they have its figures.
  const bool toOutputs = frame > outputsFrame_;
  if (goingTo_ && !(toOutputs && outputsWantFigures_)) return;
  const FrameFigures figures = program_.readFigures();
  if (history_ && !goingTo_) {
    history_->FrameEnded(frame, figures);
    if (frame % kTimelineEvery == 0) ShowTimeline(false);
  }
  if (toOutputs) {
    for (const auto& output : outputs_) {
      output->FrameEnded(frame, &figures);
      outputFailed_ |= output->Failed();
    }
    outputsFrame_ = frame;
  }
}

// The session's timeline holds no more the frames after this many, which the outputs drop.
void Session::DropOutputFramesAfter(long long framesBegun) {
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
  display_->SetCaptionDetail(variant.empty()          ? captionDetail_
                             : captionDetail_.empty() ? variant
                                                      : variant + " - " + captionDetail_);
}

void Session::KeyboardCallBegins(bool reading) {
  if (reading && !goingTo_) {
    for (const auto& output : outputs_) {
      output->KeyRead();
      outputFailed_ |= output->Failed();
    }
  }
  BeginStep(StepKind::KeyboardCall);
}

void Session::KeyboardCallEnds() { replayRecorder.KeyboardCallEnds(); }

void Session::Poll() {
  StopIfAsked();
  if (!goingTo_) display_->Poll();
}

bool Session::AwaitKeys() {
  if (goingTo_) {
    if (ReleaseKeptFuture(true)) return true;
    goingTo_.reset();  // a wait the kept future does not end: the frame gone to is here
  }
  std::optional<HistoryStep> step;
  if (keyScript.ReleaseNextNow(frames.Begun(), step)) {
    if (step) TakeHistoryStep(*step);
    return true;
  }
  if (ReleaseKeptFuture(true)) {
    return true;  // an edited replay's key may come later than this wait
  }
  ShowTimeline(false);  // the world stands still: the timeline shows where
  return display_->WaitForKey();
}

void Session::KeyTyped(const Keystroke& key) {
  if (!typingKeptFuture_) CutBranch();
  replayRecorder.KeyTyped(steps_.Now(), key);
}

void Session::Sleep(std::uint16_t milliseconds) {
  BeginStep(StepKind::Pause);
  if (!goingTo_) display_->Pause(milliseconds);
  StopIfAsked();
}

// The replay's keys, or the kept future's: those due now, or the next one at once.
bool Session::ReleaseKeptFuture(bool now) {
  typingKeptFuture_ = true;
  bool released = true;
  if (now) {
    released = replayPlayer.ReleaseNextNow();
  } else {
    replayPlayer.ReleaseDue(steps_.Now());
  }
  typingKeptFuture_ = false;
  return released;
}

void Session::BeginStep(StepKind kind) {
  steps_.Begin();
  if (kind == StepKind::KeyboardCall) {
    replayRecorder.KeyboardCallBegins(steps_.Now());
    ReleaseKeptFuture(false);
  }
  if (replayPlayer.EndReached(steps_.Now())) {
    StopFromOutsideAndHalt(kExitOk);
  }
  // An output that could not write its file ends the run here, at the start of a step as a
  // replay's end does, so that the run's replay ends at the same point.
  if (outputFailed_) {
    StopFromOutsideAndHalt(kExitOutputFailure);
  }
}

void Session::StopIfAsked() {
  if (const int signal = StopSignalCaught(); signal != 0) {
    StopFromOutsideAndHalt(128 + signal);
  }
}

void Session::StopFromOutsideAndHalt(int exitCode) {
  RunPoint end = steps_.Now();
  // Waiting at a frame gone to, the run stands at a frame boundary before the next frame's
  // start step: a run stopped at a boundary ends once that step begins, and so must its
  // replay.
  if (waitingAtFrame_) ++end.step;
  replayRecorder.StopFromOutside(end);
  Halt(exitCode);
}

// What the display reports.

void Session::UserTyped(const Keystroke& key) {
  if (replayPlayer.Playing() && !playingKeptFuture_) {
    return;  // a replay's keys alone drive the run while it plays
  }
  waitingAtFrame_ = false;  // a key for the program plays on from a frame gone to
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
    case DisplayRequest::Back: GoTo(FramesDone() - kHistoryStepFrames); return;
    case DisplayRequest::Forward: GoTo(FramesDone() + kHistoryStepFrames); return;
    case DisplayRequest::PlayOn: waitingAtFrame_ = false; return;
  }
  display_->ApplySettings(settings_);
}

void Session::UserOpenedState(const OpenedStateFile& file) {
  std::string error;
  const auto state = ParseStateChunk(file.chunkText, file.width, file.height, file.pixels, error);
  if (state && PutWorldInPlace(*state, error)) {
    stateLoadedByUser_ = true;
    outputsFrame_ = frames.Begun();  // the outputs are told of the loaded world's frames
    display_->ShowNotice("");
    throw WorldLoaded{};
  }
  display_->ShowNotice("The state cannot be loaded: " + error);
}

void Session::UserWentTo(long long frame) { GoTo(frame); }

// The history.

void Session::TakeHistoryStep(const HistoryStep& step) {
  GoTo(step.kind == HistoryStep::Kind::Back ? FramesDone() - step.frames : step.frames);
}

// Puts the world of the nearest keyframe at or before the frame in place, with the keys
// recorded after it as the kept future, and goes on from it: the frames up to the one gone
// to run again showing nothing, then the display waits there for the user. A frame later
// than the kept future goes as far as it can.
void Session::GoTo(long long frame) {
  if (!history_) return;
  const long long target = std::clamp(frame, 0LL, history_->LastFrame());
  // Going forward past the last frame the outputs were told of (after a state the user
  // loaded, whose frames the history does not follow), the frames run unseen from no later
  // than it, so that they are told of every frame up to the one gone to.
  auto keyframe =
      history_->KeyframeAtOrBefore(outputsWantFigures_ ? std::min(target, outputsFrame_) : target);
  if (!keyframe) return;
  const RunPoint at = keyframe->point;
  std::vector<ReplayKey> future = replayRecorder.TakeKeysAfter(at);
  for (const ReplayKey& key : replayPlayer.TakePending()) {
    if (at < key.point) {
      future.push_back(key);
    } else {
      replayRecorder.KeepAgain(key);
    }
  }
  SavedState& state = keyframe->state;
  state.program = nlohmann::ordered_json::object();
  state.writeProgram(state.program);
  std::string error;
  if (!PutWorldInPlace(state, error)) {
    display_->ShowNotice(error);
    return;
  }
  steps_.Set(at.step);
  playingKeptFuture_ = !future.empty() || playingKeptFuture_;
  replayPlayer.PlayFirst(std::move(future));
  keyScript.StepTaken(target);
  goingTo_ = target;
  waitingAtFrame_ = false;
  throw WorldLoaded{};
}

// A key for the program that the kept future does not hold: the future goes, and the
// session goes on from here as a new branch.
void Session::CutBranch() {
  if (!history_) return;
  if (playingKeptFuture_) {
    replayPlayer.TakePending();
    playingKeptFuture_ = false;
  }
  history_->CutAfter(FramesDone());
  DropOutputFramesAfter(FramesDone());
}

// The world waits at the frame gone to, as in a key wait of the program: until the user
// plays on, types a key for the program or goes elsewhere, or the key script's next keys,
// which come at once. Without a user and with nothing left to type, the run ends there.
void Session::WaitAtFrameGoneTo() {
  waitingAtFrame_ = true;
  ShowTimeline(true);
  display_->Poll();
  while (waitingAtFrame_) {
    std::optional<HistoryStep> step;
    if (keyScript.ReleaseNextNow(frames.Begun(), step)) {
      waitingAtFrame_ = false;
      if (step) TakeHistoryStep(*step);
      break;
    }
    if (!display_->WaitForKey()) {
      StopFromOutsideAndHalt(kExitOk);
    }
    StopIfAsked();
    ShowTimeline(false);
    if (stateSaveAsked_) {
      stateSaveAsked_ = false;
      SaveAskedState(frames.Begun());
    }
  }
  ShowTimeline(true);
}

void Session::ShowTimeline(bool now) {
  if (!history_ || !display_->WantsTimeline()) return;
  const auto clock = std::chrono::steady_clock::now();
  if (!now && clock - timelineShownAt_ < kTimelineInterval) return;
  timelineShownAt_ = clock;
  display_->ShowTimeline(Timeline(kTimelineColumns));
}

TimelineView Session::Timeline(int columns) const {
  TimelineView view;
  if (!history_) return view;
  view.lastFrame = history_->LastFrame();
  view.shownFrame = FramesDone();
  view.goneBack = waitingAtFrame_;
  view.worldStarts = history_->WorldStarts();
  const long long last = view.lastFrame;
  if (last <= 0 || columns < 1) return view;
  view.population.assign(static_cast<std::size_t>(columns), 0);
  view.food.assign(static_cast<std::size_t>(columns), 0);
  // Frame f is in column (f - 1) * columns / last; a stretch of frames kept as one goes into
  // every column it covers.
  const auto columnOf = [columns, last](long long frame) {
    return static_cast<std::size_t>((frame - 1) * columns / last);
  };
  history_->Figures().ForEachSpan([&](const FigureSpan& span) {
    for (std::size_t c = columnOf(span.first); c <= columnOf(span.last); ++c) {
      view.population[c] = std::max(view.population[c], span.figures.population);
      view.food[c] = std::max(view.food[c], span.figures.food);
    }
  });
  return view;
}

bool Session::PutWorldInPlace(const SavedState& state, std::string& error) {
  if (!PutStateInPlace(state, program_.loadState, error)) {
    return false;
  }
  frames.SetBegun(state.frames);
  for (const auto& output : outputs_) output->ModeOpened();
  if (display_) ShowCaption();  // the state's rules may be others
  return true;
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
