#include "sim/tick.h"

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "gfx/timing.h"
#include "sim/creature_world.h"
#include "sim/movement.h"
#include "sim/occupancy.h"
#include "sim/population_counts.h"
#include "sim/senses.h"
#include "sim/status_bar.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
// The satiety thresholds of the rules are all on the value after this pass's hunger.
constexpr int kStatusBarHeight = 16;

// A removal, counted under its cause when it took a Zotling out of the live range.
void Remove(void (*removal)(RemovalCause), RemovalCause cause, long& count) {
  const std::int16_t before = Creatures().ZotlingCount;
  removal(cause);
  if (Creatures().ZotlingCount < before) ++count;
}

// At most one horizontal and one vertical step towards the target.
void Approach(std::int16_t tx, std::int16_t ty) {
  const int i = Creatures().CurrentZotling;
  if (Creatures().PosX[i] > tx) MoveLeft();
  if (Creatures().PosX[i] < tx) MoveRight();
  if (Creatures().PosY[i] > ty) MoveUp();
  if (Creatures().PosY[i] < ty) MoveDown();
}

bool StandsOn(int i, int j) {
  return Creatures().PosX[i] == Creatures().PosX[j] && Creatures().PosY[i] == Creatures().PosY[j];
}

void ApproachMate(int i) {
  if (!(Creatures().ZotlingCount < Creatures().Rules.MaxZotlings &&
        Creatures().Satiety[i] > Creatures().Rules.MateApproachAbove &&
        Creatures().MateFound[i] != 0) ||
      !IsSlot(Creatures().MateIndex)) {
    return;
  }
  const int m = Creatures().MateIndex;  // 0 until some scan has hit: then there is nothing to reach
  Approach(Creatures().PosX[m], Creatures().PosY[m]);
  if (StandsOn(i, m)) {
    Creatures().MateFound[i] = 0;
    const std::int16_t before = Creatures().ZotlingCount;
    GiveBirth();
    Creatures().PassCounts.births += Creatures().ZotlingCount - before;
  }
}

void ApproachPrey(int i) {
  if (Creatures().PreyFound[i] == 0 || !IsSlot(Creatures().PreyIndex)) {
    return;
  }
  const int p = Creatures().PreyIndex;
  Approach(Creatures().PosX[p], Creatures().PosY[p]);
  if (StandsOn(i, p)) {
    Creatures().PreyFound[i] = 0;
    // Age counts down: the larger age is the younger Zotling, which wins.
    const std::int16_t own = Creatures().Age[i];
    const std::int16_t prey = Creatures().Age[p];
    if (own > prey) {
      Remove(RemovePrey, RemovalCause::Fight, Creatures().PassCounts.lostFight);
    } else if (own < prey) {
      Remove(RemoveCurrent, RemovalCause::Fight, Creatures().PassCounts.lostFight);
    }
  }
}

// One random step for every slot up to the count that stands on the Zotling's pixel,
// itself included, compared with the position reached so far.
void Jostle(int i) {
  const std::int16_t bound = Creatures().ZotlingCount;
  std::int16_t j = 0;
  while ((j = NextSlotAt(Creatures().PosX[i], Creatures().PosY[i], j, bound)) != 0) {
    Creatures().JitterDir = static_cast<std::int16_t>(Random(4));
    switch (Creatures().JitterDir) {
      case 0: MoveLeft(); break;
      case 1: MoveRight(); break;
      case 2: MoveUp(); break;
      default: MoveDown(); break;
    }
  }
  if (bound >= 1) {
    Creatures().OtherZotling = bound;  // where the slot loop over 1 to the bound ends
  }
}

void LeaveTheField(int i) {
  long& left = Creatures().PassCounts.leftField;
  if (Creatures().PosX[i] < 1) Remove(RemoveCurrent, RemovalCause::Field, left);
  if (Creatures().PosX[i] > GetMaxX()) Remove(RemoveCurrent, RemovalCause::Field, left);
  if (Creatures().PosY[i] > GetMaxY() - kStatusBarHeight)
    Remove(RemoveCurrent, RemovalCause::Field, left);
  if (Creatures().PosY[i] < 1) Remove(RemoveCurrent, RemovalCause::Field, left);
}

void Update(int i) {
  Creatures().Satiety[i] =
      static_cast<std::int16_t>(Creatures().Satiety[i] - Creatures().Rules.HungerPerPass);
  if (Creatures().Satiety[i] < Creatures().Rules.FoodScanBelow) ScanForFood();
  if (Creatures().ZotlingCount < Creatures().Rules.MaxZotlings &&
      Creatures().Satiety[i] > Creatures().Rules.MateScanAbove)
    ScanForMate();
  if (Creatures().FoodTargeted[i] == 0) ScanForPrey();
  if (Creatures().Satiety[i] == Creatures().Rules.StarveAt)
    Remove(RemoveCurrent, RemovalCause::Hunger, Creatures().PassCounts.hunger);
  Delay(static_cast<std::uint16_t>(Creatures().TickDelay));
  ApproachMate(i);
  ApproachPrey(i);
  if (Creatures().Satiety[i] < Creatures().Rules.WalkToFoodBelow)
    Approach(Creatures().FoodX[i], Creatures().FoodY[i]);
  if (Creatures().PosX[i] == Creatures().FoodX[i] && Creatures().PosY[i] == Creatures().FoodY[i])
    Creatures().FoodTargeted[i] = 0;
  if (Creatures().Satiety[i] < Creatures().Rules.EatBelow &&
      Creatures().GroundColour[i] == FoodColour) {
    Creatures().Satiety[i] =
        static_cast<std::int16_t>(Creatures().Satiety[i] + Creatures().Rules.MealSatiety);
  }
  Jostle(i);
  LeaveTheField(i);
  Creatures().Age[i] = static_cast<std::int16_t>(Creatures().Age[i] - Creatures().Rules.AgePerPass);
  if (Creatures().Age[i] < 1) Remove(RemoveCurrent, RemovalCause::Age, Creatures().PassCounts.age);
  ClearStatusFields();
  PlotZotling(Creatures().PosX[i], Creatures().PosY[i], Creatures().BodyColour[i]);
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
  const std::int16_t passLength = Creatures().ZotlingCount;
  for (int slot = 1; slot <= passLength; ++slot) {
    Creatures().CurrentZotling = static_cast<std::int16_t>(slot);
    Update(slot);
  }
}

}  // namespace zot
