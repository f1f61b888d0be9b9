#include "sim/tick.h"

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "gfx/timing.h"
#include "sim/movement.h"
#include "sim/occupancy.h"
#include "sim/population_counts.h"
#include "sim/senses.h"
#include "sim/status_bar.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"

namespace zot {

std::int16_t TickDelay = 0;
std::int16_t JitterDir = 0;
PopulationCounts PassCounts;

namespace {
// The satiety thresholds of the rules are all on the value after this pass's hunger.
constexpr int kStatusBarHeight = 16;

// A removal, counted under its cause when it took a Zotling out of the live range.
void Remove(void (*removal)(RemovalCause), RemovalCause cause, long& count) {
  const std::int16_t before = ZotlingCount;
  removal(cause);
  if (ZotlingCount < before) ++count;
}

// At most one horizontal and one vertical step towards the target.
void Approach(std::int16_t tx, std::int16_t ty) {
  const int i = CurrentZotling;
  if (PosX[i] > tx) MoveLeft();
  if (PosX[i] < tx) MoveRight();
  if (PosY[i] > ty) MoveUp();
  if (PosY[i] < ty) MoveDown();
}

bool StandsOn(int i, int j) { return PosX[i] == PosX[j] && PosY[i] == PosY[j]; }

void ApproachMate(int i) {
  if (!(ZotlingCount < Rules.MaxZotlings && Satiety[i] > Rules.MateApproachAbove &&
        MateFound[i] != 0) ||
      !IsSlot(MateIndex)) {
    return;
  }
  const int m = MateIndex;  // 0 until some scan has hit: then there is nothing to reach
  Approach(PosX[m], PosY[m]);
  if (StandsOn(i, m)) {
    MateFound[i] = 0;
    const std::int16_t before = ZotlingCount;
    GiveBirth();
    PassCounts.births += ZotlingCount - before;
  }
}

void ApproachPrey(int i) {
  if (PreyFound[i] == 0 || !IsSlot(PreyIndex)) {
    return;
  }
  const int p = PreyIndex;
  Approach(PosX[p], PosY[p]);
  if (StandsOn(i, p)) {
    PreyFound[i] = 0;
    // Age counts down: the larger age is the younger Zotling, which wins.
    const std::int16_t own = Age[i];
    const std::int16_t prey = Age[p];
    if (own > prey) {
      Remove(RemovePrey, RemovalCause::Fight, PassCounts.lostFight);
    } else if (own < prey) {
      Remove(RemoveCurrent, RemovalCause::Fight, PassCounts.lostFight);
    }
  }
}

// One random step for every slot up to the count that stands on the Zotling's pixel,
// itself included, compared with the position reached so far.
void Jostle(int i) {
  const std::int16_t bound = ZotlingCount;
  std::int16_t j = 0;
  while ((j = NextSlotAt(PosX[i], PosY[i], j, bound)) != 0) {
    JitterDir = static_cast<std::int16_t>(Random(4));
    switch (JitterDir) {
      case 0: MoveLeft(); break;
      case 1: MoveRight(); break;
      case 2: MoveUp(); break;
      default: MoveDown(); break;
    }
  }
  if (bound >= 1) {
    OtherZotling = bound;  // where the slot loop over 1 to the bound ends
  }
}

void LeaveTheField(int i) {
  long& left = PassCounts.leftField;
  if (PosX[i] < 1) Remove(RemoveCurrent, RemovalCause::Field, left);
  if (PosX[i] > GetMaxX()) Remove(RemoveCurrent, RemovalCause::Field, left);
  if (PosY[i] > GetMaxY() - kStatusBarHeight) Remove(RemoveCurrent, RemovalCause::Field, left);
  if (PosY[i] < 1) Remove(RemoveCurrent, RemovalCause::Field, left);
}

void Update(int i) {
  Satiety[i] = static_cast<std::int16_t>(Satiety[i] - Rules.HungerPerPass);
  if (Satiety[i] < Rules.FoodScanBelow) ScanForFood();
  if (ZotlingCount < Rules.MaxZotlings && Satiety[i] > Rules.MateScanAbove) ScanForMate();
  if (FoodTargeted[i] == 0) ScanForPrey();
  if (Satiety[i] == Rules.StarveAt) Remove(RemoveCurrent, RemovalCause::Hunger, PassCounts.hunger);
  Delay(static_cast<std::uint16_t>(TickDelay));
  ApproachMate(i);
  ApproachPrey(i);
  if (Satiety[i] < Rules.WalkToFoodBelow) Approach(FoodX[i], FoodY[i]);
  if (PosX[i] == FoodX[i] && PosY[i] == FoodY[i]) FoodTargeted[i] = 0;
  if (Satiety[i] < Rules.EatBelow && GroundColour[i] == FoodColour) {
    Satiety[i] = static_cast<std::int16_t>(Satiety[i] + Rules.MealSatiety);
  }
  Jostle(i);
  LeaveTheField(i);
  Age[i] = static_cast<std::int16_t>(Age[i] - Rules.AgePerPass);
  if (Age[i] < 1) Remove(RemoveCurrent, RemovalCause::Age, PassCounts.age);
  ClearStatusFields();
  PlotZotling(PosX[i], PosY[i], BodyColour[i]);
  DrawStatusFields();
  CaptureView();
}
}  // namespace

void UseStraightforwardPass(bool straightforward) {
  UseStraightforwardSearch(straightforward);
  UseStraightforwardProbes(straightforward);
  UseStraightforwardDrawing(straightforward);
}

void Tick() {
  const std::int16_t passLength = ZotlingCount;
  for (int slot = 1; slot <= passLength; ++slot) {
    CurrentZotling = static_cast<std::int16_t>(slot);
    Update(slot);
  }
}

}  // namespace zot
