#include "port/run/session.h"

#include <iostream>
#include <utility>

#include "gfx/console.h"
#include "gfx/runtime.h"
#include "port/outputs/output_files.h"
#include "port/run/stop_signals.h"

namespace zot {

namespace {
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
  if (options_.replay) {
    SetFixedSeed(options_.replay->seed);
    replayPlayer.Start(*options_.replay);
  } else {
    SetFixedSeed(options_.seed);
  }
  if (!options_.saveReplay.empty() || options_.keepReplay) {
    replayRecorder.Start();
    if (options_.loadState) {
      replayRecorder.StateLoaded({options_.loadStatePath, options_.loadState->checksum});
    }
  }
  frames.SetLimit(options_.frames);
  for (const auto& output : outputs_) {
    figuresWanted_ |= output->WantsFigures() && program_.readFigures != nullptr;
  }
  int code = kExitOk;
  std::string error;
  if (!Attach(error)) {
    std::cerr << "zotlings: cannot open a window: " << error
              << " (use --headless to run without one)\n";
    code = kExitGraphicsFailure;
  } else if (!StartOutputs()) {
    code = kExitOutputFailure;
  } else {
    keyScript.Start(std::move(options_.keys), frames.Begun());
    code = display_->Run([this] { return RunProgram(); });
  }
  if (code == kExitGraphicsFailure || code == kExitHeapFailure) {
    ReportLastTextLine();
  }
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
    }
  }
}

std::string Session::DumpText() const { return StateDumpText(frames.Begun(), program_.dumpState); }

Replay Session::SavedReplay() const { return replayRecorder.Saved(SeedUsed()); }

// The platform's devices.

void Session::ModeOpened(int width, int height, int colours) {
  replayRecorder.ModeOpened(steps_.Now(), width, height, colours);
  for (const auto& output : outputs_) output->ModeOpened();
}

void Session::FrameBegins() {
  const long long begun = frames.Begun();
  for (const auto& output : outputs_) output->FrameBoundary(begun);
  if (stateSaveAsked_) {
    stateSaveAsked_ = false;
    SaveAskedState(begun);
  }
  BeginStep(StepKind::FrameStart);
  StopIfAsked();
  if (frames.LimitReached()) {
    StopFromOutsideAndHalt(kExitOk);
  }
  keyScript.Release(begun);
  for (const auto& output : outputs_) output->FrameBegun(begun);
  frames.Count();
  steps_.FrameBegun();
}

void Session::FrameEnded() {
  if (!figuresWanted_) return;
  const FrameFigures figures = program_.readFigures();
  for (const auto& output : outputs_) output->FrameEnded(frames.Begun(), &figures);
}

void Session::SetCaptionDetail(const std::string& detail) { display_->SetCaptionDetail(detail); }

void Session::KeyboardCallBegins(bool reading) {
  if (reading) {
    for (const auto& output : outputs_) output->KeyRead();
  }
  BeginStep(StepKind::KeyboardCall);
}

void Session::KeyboardCallEnds() { replayRecorder.KeyboardCallEnds(); }

void Session::Poll() {
  StopIfAsked();
  display_->Poll();
}

bool Session::AwaitKeys() {
  if (keyScript.ReleaseNextNow(frames.Begun()) || replayPlayer.ReleaseNextNow()) {
    return true;  // an edited replay's key may come later than this wait
  }
  return display_->WaitForKey();
}

void Session::KeyTyped(const Keystroke& key) { replayRecorder.KeyTyped(steps_.Now(), key); }

void Session::Sleep(std::uint16_t milliseconds) {
  BeginStep(StepKind::Pause);
  display_->Pause(milliseconds);
  StopIfAsked();
}

void Session::BeginStep(StepKind kind) {
  steps_.Begin();
  if (kind == StepKind::KeyboardCall) {
    replayRecorder.KeyboardCallBegins(steps_.Now());
    replayPlayer.ReleaseDue(steps_.Now());
  }
  if (replayPlayer.EndReached(steps_.Now())) {
    StopFromOutsideAndHalt(kExitOk);
  }
}

void Session::StopIfAsked() {
  if (const int signal = StopSignalCaught(); signal != 0) {
    StopFromOutsideAndHalt(128 + signal);
  }
}

void Session::StopFromOutsideAndHalt(int exitCode) {
  replayRecorder.StopFromOutside(steps_.Now());
  Halt(exitCode);
}

// What the display reports.

void Session::UserTyped(const Keystroke& key) {
  if (!replayPlayer.Playing()) {  // a replay's keys alone drive the run while it plays
    TypeKey(key);
  }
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
  }
  display_->ApplySettings(settings_);
}

void Session::UserOpenedState(const OpenedStateFile& file) {
  std::string error;
  const auto state = ParseStateChunk(file.chunkText, file.width, file.height, file.pixels, error);
  if (state && PutWorldInPlace(*state, error)) {
    stateLoadedByUser_ = true;
    display_->ShowNotice("");
    throw WorldLoaded{};
  }
  display_->ShowNotice("The state cannot be loaded: " + error);
}

bool Session::PutWorldInPlace(const SavedState& state, std::string& error) {
  if (!PutStateInPlace(state, program_.loadState, error)) {
    return false;
  }
  frames.SetBegun(state.frames);
  for (const auto& output : outputs_) output->ModeOpened();
  return true;
}

// At the frame boundary after the request: the state, for the display to hand to the user,
// or as the first free numbered file.
void Session::SaveAskedState(long long framesBegun) {
  SavedState state = CaptureState(framesBegun, program_.keepState);
  if (!display_->TakeSavedState(StateChunkText(state), state.screen)) {
    WriteNumberedState(state);
  }
}

}  // namespace zot
