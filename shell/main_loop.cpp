/*
 * Runs the program as an endless cycle of title, world setup and world, and runs a world frame by
 * frame. Each frame reads the keys into LastKey, which ApplyKey uses after the tick and RunWorld
 * tests for Escape once the frame is done. A resumed program enters at RunWorld, without start-up,
 * title or setup.
 */
#include "shell/main_loop.h"

#include <string>

#include "gfx/devices.h"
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
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kLeft = 75;   // the left arrow's scan code, and "K"
constexpr std::uint8_t kRight = 77;  // the right arrow's scan code, and "M"

// Empties the keyboard's queue and keeps only the last code, so of several keys waiting just one
// has an effect.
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
  if (LastKey == kSpace) {
    WaitForKey();
  }
  if (LastKey >= '0' && LastKey <= '9') {
    TickDelay = static_cast<std::int16_t>(LastKey - '0');
  }
  if (LastKey == kLeft) {
    --WatchedZotling;
  }
  if (LastKey == kRight) {
    ++WatchedZotling;
  }
  // The watched number wraps at both ends: with 5 Zotlings, 0 becomes 5 and 6 becomes 1. With none
  // it stays at 0.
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
  // No digit key sets a speed of -1, so the first frame sets the caption.
  std::int16_t shownCount = -1;
  std::int16_t shownSpeed = -1;
  do {
    RunFrame();
    if (ZotlingCount != shownCount || TickDelay != shownSpeed) {
      shownCount = ZotlingCount;
      shownSpeed = TickDelay;
      SetCaptionDetail(std::to_string(ZotlingCount) + " Zotlings, speed " + std::to_string(TickDelay));
    }
  } while (LastKey != kEscape);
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
