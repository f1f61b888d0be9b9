// Zotlings in a web page: the program entry. The page's address is the command line:
// ?seed=N&keys=SCRIPT&frames=N arrive here as --seed, --keys and --frames, and a replay
// to play as --replay-text.
#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/runtime.h"
#include "port/displays/web_display.h"
#include "port/outputs/dump.h"
#include "port/run/frames.h"
#include "port/run/key_script.h"
#include "port/run/key_script_player.h"
#include "port/run/replay.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"

namespace {

template <typename T>
std::optional<T> WholeNumber(std::string_view text, T high) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > high) return std::nullopt;
  return value;
}

// The options a page's address can give; false with a message for the page.
bool ReadOptions(int argc, char** argv, zot::KeyScript& keys) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const std::string_view value = argv[i + 1];
    std::string error;
    if (name == "--seed") {
      const auto seed = WholeNumber<std::uint32_t>(value, 4294967295u);
      if (!seed) error = "seed: a whole number from 0 to 4294967295";
      zot::SetFixedSeed(seed);
    } else if (name == "--frames") {
      const auto frames = WholeNumber<long long>(value, 1'000'000'000'000LL);
      if (!frames) error = "frames: a whole number from 0 to 1000000000000";
      zot::SetFrameLimit(frames.value_or(-1));
    } else if (name == "--replay-text") {
      auto replay = zot::ParseReplay(value, error);
      if (replay && replay->state) error = "the page plays replays that start at the title";
      if (replay && error.empty()) {
        zot::SetFixedSeed(replay->seed);
        zot::StartReplay(std::move(*replay));
      } else {
        error = "replay: " + error;
      }
    } else if (name == "--keys") {
      auto script = zot::ParseKeyScript(value, error);
      if (script) keys = std::move(*script);
    }
    if (!error.empty()) {
      std::fprintf(stderr, "zotlings: %s\n", error.c_str());
      return false;
    }
  }
  return true;
}

std::string dumpText;

}  // namespace

extern "C" {
// The same JSON text that --dump writes, for the run as it is now.
EMSCRIPTEN_KEEPALIVE const char* zotlings_dump() {
  dumpText = zot::StateDumpText(zot::DumpProgramState);
  return dumpText.c_str();
}
// The replay of the session so far, or nothing when a state was loaded in it.
EMSCRIPTEN_KEEPALIVE const char* zotlings_replay() {
  dumpText = zot::WebStateLoaded() ? "" : zot::FormatReplay(zot::SavedReplay(zot::SeedUsed()));
  return dumpText.c_str();
}
EMSCRIPTEN_KEEPALIVE double zotlings_frames_begun() {
  return static_cast<double>(zot::FramesBegun());
}
}

int main(int argc, char** argv) {
  zot::KeyScript keys;
  if (!ReadOptions(argc, argv, keys)) {
    zot::TellPageEnded(2);
    return 2;
  }
  zot::StartSavingReplay();
  zot::UseWebDevices(zot::KeepProgramState, zot::LoadProgramState);
  zot::StartKeyScript(std::move(keys));
  int code = 0;
  for (bool resume = false;;) {
    try {
      (resume ? zot::ResumeProgram : zot::RunProgram)();
    } catch (const zot::ProgramExit& exit) {
      code = exit.code;
      break;
    } catch (const zot::WebWorldLoaded&) {
      resume = true;  // a state loaded in the page: its world goes on
    }
  }
  zot::TellPageEnded(code);
  return code;
}
