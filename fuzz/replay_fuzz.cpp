// A replay file on any bytes. The text gives either a replay or one line saying why not; a
// replay formats to a text that reads back to itself, and it plays headless, from the title
// or from its state, for a few frames, as --replay plays it: the run must end normally, and
// the replay the session saves of it must read back too.
//
// A state line stands for the state of fuzz/corpus/state_file/low-keys-waiting.png,
// whatever file it names: the target reads no file that an input names. Its checksum must
// be that state's, as the program asks. The program's pauses cost nothing.
//
// The seeds in fuzz/corpus/replay are replays of the built program, as
//
//   zotlings --headless --seed 3 --keys '1 wait:20 right 5 wait:10' --frames 60 \
//     --save-replay low-keys
//
// and of a variant (--rule FoodColumns=100 --rule MealSatiety=50, mode 2), of rules changed
// during the run ('1 wait:10 rule:MealSatiety=60 wait:5 rule:FoodProbes=0'), of two worlds
// with Escape to the title between them, of Escape at the title, and one from the state,
// made in fuzz/corpus/state_file:
//
//   zotlings --headless --load-state low-keys-waiting.png \
//     --keys 'wait:5 right 3 wait:5 space y wait:5 left' --frames 125 --save-replay ...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_drive_c.h"
#include "fuzz/fuzz_world.h"
#include "gfx/console.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/runtime.h"
#include "port/displays/display_backend.h"
#include "port/run/replay.h"
#include "port/run/session.h"
#include "port/states/state_file.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "shell/world.h"
#include "shell/world_figures.h"
#include "sim/creature_world.h"
#include "sim/status_bar.h"
#include "sim/world_rules.h"

namespace {

using namespace zot;

// Frames played of each replay: enough for a world to start and a few keys to act.
constexpr long long kFramesPlayed = 30;

// The program in the session's world, on the fuzz targets' drive C.
void RunOnFuzzDriveC() {
  UseFuzzDriveC();
  RunProgram();
}
void ResumeOnFuzzDriveC() {
  UseFuzzDriveC();
  ResumeProgram();
}

const Program kProgram{MakeWorld,          RunOnFuzzDriveC,  DumpProgramState,
                       ReadWorldFigures,   KeepProgramState, LoadProgramState,
                       ResumeOnFuzzDriveC, SetWorldRules,    WorldRulesNow};

const SavedState& TheState() {
  static const SavedState state = [] {
    std::string error;
    auto read = ReadStateFile(ZOTLINGS_FUZZ_REPLAY_STATE, error);
    if (!read) {
      std::fprintf(stderr, "replay_fuzz: %s\n", error.c_str());
      std::abort();
    }
    return *read;
  }();
  return state;
}

// No window: no key ever comes, and a pause costs nothing.
class NoDisplay final : public DisplayBackend {
 public:
  void Poll() override {}
  bool WaitForKey() override { return false; }
  void Pause(std::uint16_t /*milliseconds*/) override {}
};

bool SameReplay(const Replay& a, const Replay& b) {
  return a.seed == b.seed && a.state == b.state && a.rules == b.rules && a.keys == b.keys &&
         a.ruleChanges == b.ruleChanges && a.end == b.end;
}

// A replay that is read gives no message, and one that is not gives one line.
void CheckParsed(const std::optional<Replay>& replay, const std::string& error) {
  if (replay.has_value() != error.empty() || error.find('\n') != std::string::npos) {
    std::abort();
  }
}

void CheckReadsBack(const Replay& replay) {
  std::string error;
  const auto again = ParseReplay(FormatReplay(replay), error);
  if (!again || !SameReplay(*again, replay)) {
    std::fprintf(stderr, "the replay formats to a text that reads %s\n",
                 again ? "back to another replay" : ("as none: " + error).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TryInputsInAWorldOf<World>();
  std::string error;
  const auto replay =
      ParseReplay(std::string_view(reinterpret_cast<const char*>(data), size), error);
  CheckParsed(replay, error);
  if (!replay) return 0;
  CheckReadsBack(*replay);

  Options options;
  options.headless = true;
  options.replay = *replay;
  options.historyMemoryMib = 0;
  options.keepReplay = true;
  long long framesBefore = 0;
  if (replay->state) {
    if (replay->state->checksum != TheState().checksum) return 0;  // refused by the program
    options.loadState = TheState();
    options.loadStatePath = replay->state->file;
    framesBefore = TheState().frames;
  }
  options.frames = framesBefore + kFramesPlayed;

  // The session plays in a world of its own, fresh as a run begins.
  Session session(options, kProgram, [](std::string&) { return std::make_unique<NoDisplay>(); });
  // A rule change at a step that is no frame's start ends the run as bad input.
  const int code = session.Run();
  if (code == kExitUsage && !replay->ruleChanges.empty()) return 0;
  if (code != kExitOk) {
    std::fprintf(stderr, "the replay played to exit code %d\n", code);
    std::abort();
  }
  CheckReadsBack(session.SavedReplay());
  return 0;
}
