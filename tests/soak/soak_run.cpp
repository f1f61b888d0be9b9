// A long headless run of the whole program under a random key script: digits, arrows,
// capitals, pauses, and Escape followed by a new world. After every frame's pass it checks
// the table's counters; at every new world it checks that the heap has not grown.
//
//   soak_run MODE SEED FRAMES
//
// MODE is the title key, 1 (320x200) or 2 (640x480); the run ends once FRAMES frames have
// run in that mode. Exit code 0 when every check held, 1 otherwise.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "gfx/timing.h"
#include "port/desktop_session.h"
#include "port/run/options.h"
#include "shell/main_loop.h"
#include "shell/state_dump.h"
#include "shell/title_screen.h"
#include "shell/world.h"
#include "shell/world_setup.h"
#include "tests/soak/soak_checks.h"

namespace {

using namespace zot;
using namespace zot::soak;

char modeKey = '1';
long long framesWanted = 0;
long long framesInMode = 0;
std::vector<std::size_t> heapAtWorldStart;

bool InMode() { return GetMaxX() == (modeKey == '1' ? 319 : 639); }

// The program's game cycle, with the checks between frames.
void SoakProgram() {
  SetDelaysSkipped(true);
  StartUp();
  long long frame = 0;
  for (;;) {
    ShowTitleScreen();
    heapAtWorldStart.push_back(LiveHeapBytes());
    SetUpWorld();
    do {
      RunFrame();
      CheckTable(++frame);
      if (InMode() && ++framesInMode >= framesWanted) {
        Halt(0);
      }
    } while (Shell().LastKey != 27);
  }
}

// Worlds of random length, each started with the mode key and ended with Escape. Escape
// comes last in its group of keys, so that the frame keeps it, and the next world's key
// waits for the title to ask for it.
std::string RandomKeyScript(std::uint32_t seed, long long frames) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const std::vector<std::string> kKeys = {
      "0",     "1", "2", "3", "4", "5", "6", "7", "8",     "9",     "left", "right", "left",
      "right", "K", "M", "A", "Q", "Z", "P", "X", "space", "space", "up",   "down",  "enter"};
  std::string script;
  long long planned = 0;
  while (planned < frames) {
    script += std::string(1, modeKey);
    const long long worldLength = 200 + pick(4000);
    for (long long worldFrames = 0; worldFrames < worldLength;) {
      const int wait = 1 + pick(80);
      worldFrames += wait;
      script += " wait:" + std::to_string(wait);
      for (int k = 1 + pick(3); k > 0; --k) {
        script += " " + kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))];
      }
    }
    script += " wait:" + std::to_string(1 + pick(10)) + " esc wait:1 ";
    planned += worldLength;
  }
  return script;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (argv[1] != std::string("1") && argv[1] != std::string("2"))) {
    std::fprintf(stderr, "usage: soak_run 1|2 SEED FRAMES\n");
    return 2;
  }
  modeKey = argv[1][0];
  const auto seed = static_cast<std::uint32_t>(std::stoul(argv[2]));
  framesWanted = std::stoll(argv[3]);

  std::string error;
  const auto keys = ParseKeyScript(RandomKeyScript(seed, framesWanted * 3 / 2), error);
  if (!keys) {
    std::fprintf(stderr, "soak_run: %s\n", error.c_str());
    return 2;
  }
  Options options;
  options.headless = true;
  options.seed = seed;
  options.keys = *keys;
  options.frames = framesWanted * 3;  // a run that never reaches its mode still ends
  // The session's history grows the heap up to its budget; it has a soak of its own.
  options.historyMemoryMib = 0;
  const int exitCode = RunSession(options, {MakeWorld, SoakProgram, DumpProgramState, nullptr});

  if (exitCode != 0) {
    Fail("the program ended with exit code " + std::to_string(exitCode));
  }
  if (framesInMode < framesWanted) {
    Fail("only " + std::to_string(framesInMode) + " frames ran in the mode");
  }
  // The first worlds may still take blocks that last for the run (the view image, the
  // keyboard's buffer); from the third on every world must start with the heap it had.
  constexpr std::size_t kSlack = 4096;
  for (std::size_t world = 2; world < heapAtWorldStart.size(); ++world) {
    if (heapAtWorldStart[world] > heapAtWorldStart[2] + kSlack) {
      Fail("world " + std::to_string(world + 1) + " started with " +
           std::to_string(heapAtWorldStart[world]) + " heap bytes, world 3 with " +
           std::to_string(heapAtWorldStart[2]));
      break;
    }
  }
  if (heapAtWorldStart.size() < 4) {
    Fail("only " + std::to_string(heapAtWorldStart.size()) + " worlds ran");
  }

  const auto [least, most] = std::minmax_element(heapAtWorldStart.begin(), heapAtWorldStart.end());
  std::printf(
      "mode %c, seed %u: %lld frames in the mode, %zu worlds, population up to %d, "
      "heap at world starts %zu to %zu bytes\n",
      modeKey, seed, framesInMode, heapAtWorldStart.size(), maxPopulation,
      heapAtWorldStart.empty() ? 0 : *least, heapAtWorldStart.empty() ? 0 : *most);
  return ReportFailures();
}
