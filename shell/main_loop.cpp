#include "shell/main_loop.h"

#include <string>

#include "gfx/devices.h"
#include "gfx/dos_keys.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/svga256_start.h"
#include "gfx/wait_path.h"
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
  if (world.LastKey == dos_keys::kSpace.code) {
    WaitForKey();
  }
  if (world.LastKey >= '0' && world.LastKey <= '9') {
    world.TickDelay = static_cast<std::int16_t>(world.LastKey - '0');
  }
  // The arrows by their scan codes alone, as the original compares them: "K" and "M" move
  // the watch too.
  if (world.LastKey == dos_keys::kLeft.code) {
    --world.WatchedZotling;
  }
  if (world.LastKey == dos_keys::kRight.code) {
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

ZOT_WAIT_PATH void RunWorld() {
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
  } while (world.LastKey != dos_keys::kEscape.code);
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

ZOT_WAIT_PATH void RunProgram() {
  StartUp();
  GameCycle();
}

ZOT_WAIT_PATH void ResumeProgram() {
  RunWorld();
  GameCycle();
}

}  // namespace zot
