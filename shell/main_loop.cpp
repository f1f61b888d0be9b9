#include "shell/main_loop.h"

#include <string>

#include "gfx/devices.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/svga256_start.h"
#include "shell/food_growth.h"
#include "shell/title_screen.h"
#include "shell/world.h"
#include "shell/world_setup.h"
#include "sim/creature_world.h"
#include "sim/population_counts.h"
#include "sim/status_bar.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kLeft = 75;   // the left arrow's scan code, and "K"
constexpr std::uint8_t kRight = 77;  // the right arrow's scan code, and "M"

void ReadKeys() {
  Shell().LastKey = 0;
  while (KeyPressed()) {
    Shell().LastKey = ReadKey();
  }
  if (KeyPressed()) {
    Shell().LastKey = ReadKey();
  }
}

void ApplyKey() {
  if (Shell().LastKey == kSpace) {
    WaitForKey();
  }
  if (Shell().LastKey >= '0' && Shell().LastKey <= '9') {
    Creatures().TickDelay = static_cast<std::int16_t>(Shell().LastKey - '0');
  }
  if (Shell().LastKey == kLeft) {
    --Creatures().WatchedZotling;
  }
  if (Shell().LastKey == kRight) {
    ++Creatures().WatchedZotling;
  }
  if (Creatures().WatchedZotling < 1) {
    Creatures().WatchedZotling = Creatures().ZotlingCount;
  }
  if (Creatures().WatchedZotling > Creatures().ZotlingCount) {
    Creatures().WatchedZotling = 1;
  }
}

}  // namespace

void RunFrame() {
  CurrentDisplay().FrameBegins();
  Creatures().PassCounts = PopulationCounts{};
  ReadKeys();
  Tick();
  if (Creatures().ViewImage != nullptr) {
    PutImage(250, GetMaxY() - 19, Creatures().ViewImage, CopyPut);
  }
  ApplyKey();
  GrowFood();
  CurrentDisplay().FrameEnded();
}

void RunWorld() {
  std::int16_t shownCount = -1;
  std::int16_t shownSpeed = -1;
  do {
    RunFrame();
    if (Creatures().ZotlingCount != shownCount || Creatures().TickDelay != shownSpeed) {
      shownCount = Creatures().ZotlingCount;
      shownSpeed = Creatures().TickDelay;
      SetCaptionDetail(std::to_string(Creatures().ZotlingCount) + " Zotlings, speed " +
                       std::to_string(Creatures().TickDelay));
    }
  } while (Shell().LastKey != kEscape);
}

namespace {
void GameCycle() {
  for (;;) {
    ShowTitleScreen();
    SetUpWorld();
    RunWorld();
  }
}
}  // namespace

void RunProgram() {
  StartUp();
  GameCycle();
}

void ResumeProgram() {
  RunWorld();
  GameCycle();
}

}  // namespace zot
