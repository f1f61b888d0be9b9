#include "shell/main_loop.h"

#include <string>

#include "gfx/devices.h"
#include "gfx/dos_keys.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/svga256_start.h"
#include "shell/food_growth.h"
#include "shell/title_screen.h"
#include "shell/world_setup.h"
#include "sim/population_counts.h"
#include "sim/status_bar.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace zot {

std::uint8_t LastKey = 0;

namespace {
void ReadKeys() {
  LastKey = 0;
  while (KeyPressed()) {
    LastKey = ReadKey();
  }
  if (KeyPressed()) {
    LastKey = ReadKey();
  }
}

void ApplyKey() {
  if (LastKey == dos_keys::kSpace.code) {
    WaitForKey();
  }
  if (LastKey >= '0' && LastKey <= '9') {
    TickDelay = static_cast<std::int16_t>(LastKey - '0');
  }
  // The arrows by their scan codes alone, as the original compares them: "K" and "M" move
  // the watch too.
  if (LastKey == dos_keys::kLeft.code) {
    --WatchedZotling;
  }
  if (LastKey == dos_keys::kRight.code) {
    ++WatchedZotling;
  }
  if (WatchedZotling < 1) {
    WatchedZotling = ZotlingCount;
  }
  if (WatchedZotling > ZotlingCount) {
    WatchedZotling = 1;
  }
}

}  // namespace

void RunFrame() {
  CurrentDisplay().FrameBegins();
  PassCounts = PopulationCounts{};
  ReadKeys();
  Tick();
  if (ViewImage != nullptr) {
    PutImage(250, GetMaxY() - 19, ViewImage, CopyPut);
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
    if (ZotlingCount != shownCount || TickDelay != shownSpeed) {
      shownCount = ZotlingCount;
      shownSpeed = TickDelay;
      SetCaptionDetail(std::to_string(ZotlingCount) + " Zotlings, speed " +
                       std::to_string(TickDelay));
    }
  } while (LastKey != dos_keys::kEscape.code);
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
