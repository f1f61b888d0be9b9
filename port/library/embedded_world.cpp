#include "port/library/embedded_world.h"

#include <atomic>
#include <new>
#include <utility>

#include "gfx/runtime.h"
#include "port/library/built_in_driver.h"
#include "port/library/fresh_program_state.h"
#include "port/library/world_gate.h"
#include "port/outputs/screen_picture.h"
#include "port/outputs/zotling_book.h"
#include "port/outputs/zotling_rows.h"
#include "port/run/session.h"
#include "port/states/state_file.h"
#include "port/text/command_line.h"
#include "shell/this_program.h"

namespace zot {

namespace {
constexpr const char* kEndedText = "the world's program has ended";

// The program's state is still the process's, not a world's: until it is a world's own,
// a second world at the same time would share it.
constinit std::atomic<bool> aWorldLives = false;

// The options of the command line that make the world.
Options WorldOptions(const WorldStart& start) {
  Options options;
  options.headless = true;
  options.seed = start.seed;
  std::string error;
  if (start.mode != 1 && start.mode != 2) {
    throw WorldInputError("mode " + std::to_string(start.mode) + ": the title offers 1 and 2");
  }
  if (start.statePath && start.stateBytes) {
    throw WorldInputError("a world starts from one state: a file's path or its bytes");
  }
  if (!start.statePath && !start.stateBytes) {
    auto keys = ReadKeysOption(std::to_string(start.mode), error);
    if (!keys) throw WorldInputError(error);
    options.keys = std::move(*keys);
  }
  for (const std::string& text : start.rules) {
    const auto setting = ReadRuleOption(text, error);
    if (!setting) throw WorldInputError(error);
    for (const RuleSetting& earlier : options.rules) {
      if (earlier.name == setting->name) throw WorldInputError(RuleGivenTwice(setting->name));
    }
    options.rules.push_back(*setting);
  }
  if (start.statePath) {
    options.loadState = ReadStateFile(*start.statePath, error);
    if (!options.loadState) throw WorldInputError("--load-state " + error);
    options.loadStatePath = *start.statePath;
  } else if (start.stateBytes) {
    options.loadState = DecodeStateFile(*start.stateBytes, error);
    if (!options.loadState) throw WorldInputError("--load-state: " + error);
  }
  return options;
}

std::string WithoutLastNewline(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
}  // namespace

EmbeddedWorld::EmbeddedWorld(const WorldStart& start) {
  Options options = WorldOptions(start);
  if (aWorldLives.exchange(true)) {
    throw OneWorldAtATime("one world at a time: the program's state is still the process's");
  }
  BuildInTheDriverFile();
  thread_ = std::thread(
      [this, options = std::move(options)]() mutable { RunSession(std::move(options)); });
  control_.AwaitStart();
  if (control_.Ended()) {
    const std::string why = WithoutLastNewline(control_.Messages());
    const int code = control_.ExitCode();
    control_.Close();
    thread_.join();
    aWorldLives = false;
    if (code == kExitUsage) throw WorldInputError(why);
    throw WorldEndedError(std::string(kEndedText) + " before its first frame" +
                          (why.empty() ? "" : ": " + why));
  }
}

EmbeddedWorld::~EmbeddedWorld() {
  control_.Close();
  thread_.join();
  aWorldLives = false;
}

void EmbeddedWorld::RunSession(Options options) {
  int code = kExitOk;
  try {
    StartFromAFreshProgramState();
    Session session(std::move(options), ThisProgram(),
                    [](std::string&) { return MakeHeadlessDisplay(); });
    session.Embed([this](const std::string& message) { control_.Report(message); });
    session.KeepZotlingBook();
    auto gate = std::make_unique<WorldGate>(control_, session.keyScript);
    gate_ = gate.get();
    session.AddOutput(std::move(gate));
    session_ = &session;
    code = session.Run();
    control_.ServeAfterTheEnd(code);  // the session's answers stay until the world goes
    session_ = nullptr;
    gate_ = nullptr;
    return;
  } catch (const std::bad_alloc&) {
    control_.Report(HeapErrorText());
    code = kExitHeapFailure;
  }
  session_ = nullptr;
  gate_ = nullptr;
  control_.ServeAfterTheEnd(code);
}

void EmbeddedWorld::OnItsThread(const std::function<void()>& task) {
  control_.Call([&] {
    if (session_ == nullptr) throw WorldEndedError(kEndedText);
    task();
  });
}

void EmbeddedWorld::WhilePlayable(const std::function<void()>& task) {
  if (control_.Ended()) throw WorldEndedError(kEndedText);
  OnItsThread(task);
}

bool EmbeddedWorld::Step(long long frames, const std::function<bool()>& keepGoing) {
  if (frames < 0) throw WorldInputError("frames " + std::to_string(frames) + ": none below 0");
  if (control_.Ended())
    throw WorldEndedError(std::string(kEndedText) + ": it plays no more frames");
  if (frames == 0) return true;
  return control_.Play(frames, false, keepGoing) != WorldControl::Played::Interrupted;
}

long long EmbeddedWorld::Frame() {
  long long frame = 0;
  OnItsThread([&] { frame = session_->frames.Begun(); });
  return frame;
}

WorldScreen EmbeddedWorld::Screen() {
  WorldScreen screen;
  OnItsThread([&] {
    ScreenPicture picture = TakeScreenPicture();
    screen.width = picture.width;
    screen.height = picture.height;
    screen.indices = std::move(picture.indices);
    screen.palette.assign(picture.colours.begin(), picture.colours.begin() + picture.colourCount);
  });
  return screen;
}

std::string EmbeddedWorld::ZotlingsCsv() {
  std::string text = ZotlingRowsHeader();
  OnItsThread([&] {
    LiveZotlings live;
    ThisProgram().readZotlings(live);
    AppendZotlingRows(text, session_->frames.Begun(), *session_->zotlingBook(), live);
  });
  return text;
}

std::string EmbeddedWorld::FiguresCsv() {
  std::string text;
  OnItsThread([&] { text = gate_->FiguresCsv(session_->frames.Begun()); });
  return text;
}

std::string EmbeddedWorld::LineageCsv() {
  std::string text;
  OnItsThread([&] { text = session_->LineageText(); });
  return text;
}

WorldRules EmbeddedWorld::Rules() {
  WorldRules rules;
  OnItsThread([&] { rules = session_->RulesNow(); });
  return rules;
}

void EmbeddedWorld::SetRule(std::string_view name, std::string_view value) {
  std::string error;
  const auto setting = ReadRuleOption(std::string(name) + "=" + std::string(value), error);
  if (!setting) throw WorldInputError(error);
  ScriptSegment change;
  change.ruleChanges.push_back(*setting);
  WhilePlayable([&] { session_->keyScript.Append({{change}}, session_->frames.Begun()); });
}

void EmbeddedWorld::TypeKeys(std::string_view script) {
  std::string error;
  const auto keys = ReadKeysOption(script, error);
  if (!keys) throw WorldInputError(error);
  WhilePlayable([&] { session_->keyScript.Append(*keys, session_->frames.Begun()); });
}

void EmbeddedWorld::GoTo(long long frame) {
  if (frame < 0) throw WorldInputError("goto:" + std::to_string(frame) + ": no frame below 0");
  const ScriptSegment step{0, {}, HistoryStep{HistoryStep::Kind::GoTo, frame}};
  WhilePlayable([&] { session_->keyScript.Append({{step}}, session_->frames.Begun()); });
  control_.Play(1, true, {});
}

std::string EmbeddedWorld::DumpText() {
  std::string text;
  OnItsThread([&] { text = session_->DumpText(); });
  return text;
}

std::string EmbeddedWorld::StateBytes() {
  std::string bytes;
  WhilePlayable([&] {
    SavedState state = CaptureState(session_->frames.Begun(), ThisProgram().keepState);
    std::string error;
    if (!EncodeStateFile(state, bytes, error)) throw WorldWriteError(error);
  });
  return bytes;
}

void EmbeddedWorld::SaveState(const std::string& path) {
  WhilePlayable([&] {
    SavedState state = CaptureState(session_->frames.Begun(), ThisProgram().keepState);
    std::string error;
    if (!WriteStateFile(path, state, error)) throw WorldWriteError(error);
  });
}

}  // namespace zot
