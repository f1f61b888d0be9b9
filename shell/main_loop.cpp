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
  World& world = Shell();
  world.LastKey = 0;
  while (KeyPressed()) {
    world.LastKey = ReadKey();
  }
  if (KeyPressed()) {
    world.LastKey = ReadKey();
  }
}

void ApplyKey() {
  World& world = Shell();
  if (world.LastKey == kSpace) {
    WaitForKey();
  }
  if (world.LastKey >= '0' && world.LastKey <= '9') {
    world.TickDelay = static_cast<std::int16_t>(world.LastKey - '0');
  }
  if (world.LastKey == kLeft) {
    --world.WatchedZotling;
  }
  if (world.LastKey == kRight) {
    ++world.WatchedZotling;
  }
  if (world.WatchedZotling < 1) {
    world.WatchedZotling = world.ZotlingCount;
  }
  if (world.WatchedZotling > world.ZotlingCount) {
    world.WatchedZotling = 1;
  }
}

}  // namespace

void RunFrame() {
  CreatureWorld& world = Creatures();
  CurrentDisplay().FrameBegins();
  world.PassCounts = PopulationCounts{};
  ReadKeys();
  Tick();
  if (world.ViewImage != nullptr) {
    PutImage(250, GetMaxY() - 19, world.ViewImage, CopyPut);
  }
  ApplyKey();
  GrowFood();
  CurrentDisplay().FrameEnded();
}

void RunWorld() {
  World& world = Shell();
  std::int16_t shownCount = -1;
  std::int16_t shownSpeed = -1;
  do {
    RunFrame();
    if (world.ZotlingCount != shownCount || world.TickDelay != shownSpeed) {
      shownCount = world.ZotlingCount;
      shownSpeed = world.TickDelay;
      SetCaptionDetail(std::to_string(world.ZotlingCount) + " Zotlings, speed " +
                       std::to_string(world.TickDelay));
    }
  } while (world.LastKey != kEscape);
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
