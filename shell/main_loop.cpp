#include "shell/main_loop.h"

#include "gfx/frames.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "shell/title_screen.h"

namespace zot {

std::uint8_t LastKey = 0;
std::int16_t TickDelay = 0;
std::int16_t WatchedZotling = 0;

namespace {
constexpr std::uint8_t kEscape = 27;
}

void RunWorld() {
  // Until the simulation is here, a world is an empty field that waits for Escape.
  ClearDevice();
  do {
    BeginFrame();
    LastKey = 0;
    while (KeyPressed()) {
      LastKey = ReadKey();
    }
    if (LastKey == 0) {
      LastKey = ReadKey();
    }
  } while (LastKey != kEscape);
}

void RunProgram() {
  StartUp();
  for (;;) {
    ShowTitleScreen();
    RunWorld();
  }
}

}  // namespace zot
