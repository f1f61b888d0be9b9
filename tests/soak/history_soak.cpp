// A long headless session that goes back in its history again and again: a random key
// script of worlds of 320x200 with digits (mostly 0), arrows, a pause and the key that ends
// it, now and then Escape and a new world, and back:N and goto:F tokens, some played on
// through the kept future, some followed by a key that cuts a new branch. The history's
// budget is small, so that old keyframes are thinned. After every frame the soak checks the
// table's counters and that the history stays within its budget; at the end, that the
// session's replay, played back by a fresh process of this program, ends in the very state
// the session ended in.
//
//   history_soak SEED FRAMES BUDGET_MIB
//
// The script plays FRAMES frames outside the goings back and ends with a goto, where the
// run ends. Exit code 0 when every check held, 1 otherwise.
//
//   history_soak play REPLAY
//
// plays the replay back and prints the dump of its end and the checksum of its screen.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/driver_file.h"
#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "gfx/timing.h"
#include "port/displays/display_backend.h"
#include "port/outputs/output_files.h"
#include "port/run/session.h"
#include "port/text/input_file.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "shell/title_screen.h"
#include "shell/world.h"
#include "shell/world_figures.h"
#include "shell/world_setup.h"
#include "sim/world_rules.h"
#include "tests/soak/soak_checks.h"

namespace {

using namespace zot;
using namespace zot::soak;

const Session* session = nullptr;
std::size_t budgetBytes = 0;
long long framesWanted = 0;
long long framesRun = 0;
long long goingsBack = 0;
std::size_t peakHistoryBytes = 0;
std::size_t heapAtStart = 0;
std::size_t peakHeap = 0;
long long longestHistory = 0;

void CheckFrame() {
  CheckTable(++framesRun);
  if (framesRun > 4 * framesWanted + 100000) {
    Fail("the run does not end");
    Halt(4);
  }
  const History* history = session->history();
  if (history == nullptr) {
    Fail("the session has no history");
    return;
  }
  const std::size_t bytes = history->BytesUsed();
  if (bytes > budgetBytes) {
    Fail("the history holds " + std::to_string(bytes) + " bytes after frame " +
         std::to_string(framesRun) + " run, over its budget of " + std::to_string(budgetBytes));
  }
  peakHistoryBytes = std::max(peakHistoryBytes, bytes);
  longestHistory = std::max(longestHistory, history->LastFrame());
  if (framesRun % 1024 == 1) {
    peakHeap = std::max(peakHeap, LiveHeapBytes());
    if (framesRun == 1) heapAtStart = peakHeap;
  }
}

// The program's game cycle, with the checks after every frame; a going back puts another
// world in place and goes on from inside it.
void SoakWorld() {
  do {
    RunFrame();
    CheckFrame();
  } while (Shell().LastKey != 27);
}

[[noreturn]] void SoakCycle() {
  for (;;) {
    ShowTitleScreen();
    SetUpWorld();
    SoakWorld();
  }
}

void SoakProgram() {
  SetDelaysSkipped(true);
  StartUp();
  SoakCycle();
}

void SoakResume() {
  ++goingsBack;
  SoakWorld();
  SoakCycle();
}

// The script, planned with a rough idea of where the session is (the frame shown and the
// last frame kept), so that its goings back land in the history. Most goings back are
// short and followed by a key that cuts a new branch, as when one tries a moment again;
// many look further back and come back to the end through the kept future; a few cut a
// branch from far back, which drops much of the history.
std::string RandomKeyScript(std::uint32_t seed, long long frames) {
  std::mt19937 random(seed);
  auto pick = [&](long long n) {
    return static_cast<long long>(random() % static_cast<std::uint64_t>(std::max(n, 1LL)));
  };
  static const std::vector<std::string> kKeys = {
      "0", "0", "0", "0", "0", "0", "0",    "0",     "0",    "0",     "1",       "2",      "3",
      "4", "5", "6", "7", "8", "9", "left", "right", "left", "right", "space 0", "space x"};
  std::string script = "1";
  long long played = 0;
  long long shown = 0;
  long long kept = 0;
  const auto play = [&](long long wait) {
    script += " wait:" + std::to_string(wait);
    played += wait;
    shown += wait;
    kept = std::max(kept, shown);
  };
  const auto type = [&](long long keys) {
    for (; keys > 0; --keys) script += " " + kKeys[pick(kKeys.size())];
    kept = shown;  // a key for the program: a new branch from here
  };
  const auto back = [&](long long count) {
    script += " back:" + std::to_string(count);
    shown = std::max(0LL, shown - count);
  };
  const auto goTo = [&](long long frame) {
    script += " goto:" + std::to_string(frame);
    shown = std::min(frame, kept);
  };
  while (played < frames) {
    play(1 + pick(120));
    const long long roll = pick(10000);
    if (roll < 8500) {
      type(1 + pick(3));
    } else if (roll < 8600) {
      script += " esc wait:1 1";  // the next world's key waits for the title to ask for it
      kept = shown;
    } else if (roll < 9400) {
      back(1 + pick(300));  // then a key at once, or after a while
      if (pick(2) == 0) play(1 + pick(60));
      type(1);
    } else if (roll < 9998) {
      // A look back, at once or after playing on a little, and back to the end or past it.
      pick(2) == 0 ? back(1 + pick(30000)) : goTo(pick(kept + 1));
      if (pick(2) == 0) play(1 + pick(200));
      if (pick(4) == 0) back(1 + pick(100));
      goTo(kept + pick(2) * pick(1000));
    } else {
      goTo(pick(kept + 1));
      type(1);
    }
  }
  goTo(pick(kept + 1));
  return script;
}

// The program without its delays, in every world the soak's sessions make.
void RunProgramWithoutDelays() {
  SetDelaysSkipped(true);
  RunProgram();
}
void ResumeProgramWithoutDelays() {
  SetDelaysSkipped(true);
  ResumeProgram();
}

const Program kProgram{
    MakeWorld,        RunProgramWithoutDelays, DumpProgramState,           ReadWorldFigures,
    KeepProgramState, LoadProgramState,        ResumeProgramWithoutDelays, SetWorldRules,
    WorldRulesNow};

std::unique_ptr<Session> MakeSession(const Options& options, const Program& program) {
  return std::make_unique<Session>(options, program,
                                   [](std::string&) { return MakeHeadlessDisplay(); });
}

std::string ScreenChecksum() {
  const std::vector<std::uint8_t>& pixels = Graphics().pixels;
  return "screen crc32 " + std::to_string(Crc32(pixels)) + "\n";
}

// The end of a replay played back: its dump and its screen.
int Play(const std::string& path) {
  ReadFault fault{};
  const auto text = ReadWholeFile(path, 1 << 30, fault);
  std::string error;
  const auto replay = text ? ParseReplay(*text, error) : std::nullopt;
  if (!replay || !replay->end) {
    std::fprintf(stderr, "history_soak: cannot play %s to an end %s\n", path.c_str(),
                 error.c_str());
    return 2;
  }
  Options options;
  options.headless = true;
  options.replay = *replay;
  options.historyMemoryMib = 0;
  const auto player = MakeSession(options, kProgram);
  if (const int code = player->Run(); code != 0) return code;
  std::fputs((player->DumpText() + ScreenChecksum()).c_str(), stdout);
  return 0;
}

std::string ReadOutputOf(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, n);
    }
    if (pclose(pipe) != 0) output += "(the playback failed)";
  }
  return output;
}

void CheckReplayPlaysToTheEnd(const Session& played, const std::string& program) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("history_soak_" + std::to_string(getpid()) + ".replay");
  std::string error;
  if (!WriteFileAtomically(path.string(), FormatReplay(played.SavedReplay()), error)) {
    Fail("the replay cannot be written: " + error);
    return;
  }
  const std::string playedBack = ReadOutputOf("'" + program + "' play '" + path.string() + "'");
  std::filesystem::remove(path);
  const std::string end = played.DumpText() + ScreenChecksum();
  if (playedBack != end) {
    const auto [at, _] =
        std::mismatch(end.begin(), end.end(), playedBack.begin(), playedBack.end());
    const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(at - end.begin() - 80, 0));
    Fail("the replay played back ends elsewhere; the session's end from byte " +
         std::to_string(from) + ": " + end.substr(from, 160) +
         "\nthe replay's: " + playedBack.substr(from, 160));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && argv[1] == std::string_view("play")) return Play(argv[2]);
  if (argc != 4) {
    std::fprintf(stderr, "usage: history_soak SEED FRAMES BUDGET_MIB | history_soak play REPLAY\n");
    return 2;
  }
  const auto seed = static_cast<std::uint32_t>(std::stoul(argv[1]));
  framesWanted = std::stoll(argv[2]);
  const long long budgetMib = std::stoll(argv[3]);
  budgetBytes = static_cast<std::size_t>(budgetMib) << 20;

  std::string error;
  const auto keys = ParseKeyScript(RandomKeyScript(seed, framesWanted), error);
  if (!keys) {
    std::fprintf(stderr, "history_soak: %s\n", error.c_str());
    return 2;
  }
  Options options;
  options.headless = true;
  options.seed = seed;
  options.keys = *keys;
  options.historyMemoryMib = budgetMib;
  Program program = kProgram;
  program.run = SoakProgram;
  program.resume = SoakResume;
  const auto soaked = MakeSession(options, program);
  session = soaked.get();
  const int exitCode = soaked->Run();
  if (exitCode != 0) {
    Fail("the session ended with exit code " + std::to_string(exitCode));
  }
  if (framesRun < framesWanted) {
    Fail("only " + std::to_string(framesRun) + " frames ran");
  }
  if (peakHistoryBytes < budgetBytes / 10 * 9) {
    Fail("the history never came near its budget, so it was never thinned");
  }
  // What the heap holds besides the history: the replay's keys, the kept future's.
  constexpr std::size_t kHeapSlack = 8 << 20;
  if (peakHeap > heapAtStart + budgetBytes + kHeapSlack) {
    Fail("the heap grew by " + std::to_string(peakHeap - heapAtStart) +
         " bytes, more than the history's budget and " + std::to_string(kHeapSlack));
  }
  if (exitCode == 0) {
    CheckReplayPlaysToTheEnd(*soaked, std::filesystem::read_symlink("/proc/self/exe").string());
  }

  std::printf(
      "seed %u: %lld frames run, %lld goings back, population up to %d, history up to %lld "
      "frames in at most %zu bytes of %zu, %zu keyframes at the end; the heap grew by %zu bytes\n",
      seed, framesRun, goingsBack, maxPopulation, longestHistory, peakHistoryBytes, budgetBytes,
      session->history()->KeyframeCount(), peakHeap - std::min(peakHeap, heapAtStart));
  return ReportFailures();
}
