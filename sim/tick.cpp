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
  CreatureWorld& world = Creatures();
  const std::int16_t before = world.ZotlingCount;
  removal(cause);
  if (world.ZotlingCount < before) ++count;
}

// At most one horizontal and one vertical step towards the target.
void Approach(std::int16_t tx, std::int16_t ty) {
  CreatureWorld& world = Creatures();
  const int i = world.CurrentZotling;
  if (world.PosX[i] > tx) MoveLeft();
  if (world.PosX[i] < tx) MoveRight();
  if (world.PosY[i] > ty) MoveUp();
  if (world.PosY[i] < ty) MoveDown();
}

bool StandsOn(int i, int j) {
  CreatureWorld& world = Creatures();
  return world.PosX[i] == world.PosX[j] && world.PosY[i] == world.PosY[j];
}

void ApproachMate(int i) {
  CreatureWorld& world = Creatures();
  if (!(world.ZotlingCount < world.Rules.MaxZotlings &&
        world.Satiety[i] > world.Rules.MateApproachAbove && world.MateFound[i] != 0) ||
      !IsSlot(world.MateIndex)) {
    return;
  }
  const int m = world.MateIndex;  // 0 until some scan has hit: then there is nothing to reach
  Approach(world.PosX[m], world.PosY[m]);
  if (StandsOn(i, m)) {
    world.MateFound[i] = 0;
    const std::int16_t before = world.ZotlingCount;
    GiveBirth();
    world.PassCounts.births += world.ZotlingCount - before;
  }
}

void ApproachPrey(int i) {
  CreatureWorld& world = Creatures();
  if (world.PreyFound[i] == 0 || !IsSlot(world.PreyIndex)) {
    return;
  }
  const int p = world.PreyIndex;
  Approach(world.PosX[p], world.PosY[p]);
  if (StandsOn(i, p)) {
    world.PreyFound[i] = 0;
    // Age counts down: the larger age is the younger Zotling, which wins.
    const std::int16_t own = world.Age[i];
    const std::int16_t prey = world.Age[p];
    if (own > prey) {
      Remove(RemovePrey, RemovalCause::Fight, world.PassCounts.lostFight);
    } else if (own < prey) {
      Remove(RemoveCurrent, RemovalCause::Fight, world.PassCounts.lostFight);
    }
  }
}

// One random step for every slot up to the count that stands on the Zotling's pixel,
// itself included, compared with the position reached so far.
void Jostle(int i) {
  CreatureWorld& world = Creatures();
  const std::int16_t bound = world.ZotlingCount;
  std::int16_t j = 0;
  while ((j = NextSlotAt(world.PosX[i], world.PosY[i], j, bound)) != 0) {
    world.JitterDir = static_cast<std::int16_t>(Random(4));
    switch (world.JitterDir) {
      case 0: MoveLeft(); break;
      case 1: MoveRight(); break;
      case 2: MoveUp(); break;
      default: MoveDown(); break;
    }
  }
  if (bound >= 1) {
    world.OtherZotling = bound;  // where the slot loop over 1 to the bound ends
  }
}

void LeaveTheField(int i) {
  CreatureWorld& world = Creatures();
  long& left = world.PassCounts.leftField;
  if (world.PosX[i] < 1) Remove(RemoveCurrent, RemovalCause::Field, left);
  if (world.PosX[i] > GetMaxX()) Remove(RemoveCurrent, RemovalCause::Field, left);
  if (world.PosY[i] > GetMaxY() - kStatusBarHeight)
    Remove(RemoveCurrent, RemovalCause::Field, left);
  if (world.PosY[i] < 1) Remove(RemoveCurrent, RemovalCause::Field, left);
}

void Update(int i) {
  CreatureWorld& world = Creatures();
  world.Satiety[i] = static_cast<std::int16_t>(world.Satiety[i] - world.Rules.HungerPerPass);
  if (world.Satiety[i] < world.Rules.FoodScanBelow) ScanForFood();
  if (world.ZotlingCount < world.Rules.MaxZotlings && world.Satiety[i] > world.Rules.MateScanAbove)
    ScanForMate();
  if (world.FoodTargeted[i] == 0) ScanForPrey();
  if (world.Satiety[i] == world.Rules.StarveAt)
    Remove(RemoveCurrent, RemovalCause::Hunger, world.PassCounts.hunger);
  Delay(static_cast<std::uint16_t>(world.TickDelay));
  ApproachMate(i);
  ApproachPrey(i);
  if (world.Satiety[i] < world.Rules.WalkToFoodBelow) Approach(world.FoodX[i], world.FoodY[i]);
  if (world.PosX[i] == world.FoodX[i] && world.PosY[i] == world.FoodY[i]) world.FoodTargeted[i] = 0;
  if (world.Satiety[i] < world.Rules.EatBelow && world.GroundColour[i] == FoodColour) {
    world.Satiety[i] = static_cast<std::int16_t>(world.Satiety[i] + world.Rules.MealSatiety);
  }
  Jostle(i);
  LeaveTheField(i);
  world.Age[i] = static_cast<std::int16_t>(world.Age[i] - world.Rules.AgePerPass);
  if (world.Age[i] < 1) Remove(RemoveCurrent, RemovalCause::Age, world.PassCounts.age);
  ClearStatusFields();
  PlotZotling(world.PosX[i], world.PosY[i], world.BodyColour[i]);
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
  CreatureWorld& world = Creatures();
  const std::int16_t passLength = world.ZotlingCount;
  for (int slot = 1; slot <= passLength; ++slot) {
    world.CurrentZotling = static_cast<std::int16_t>(slot);
    Update(slot);
  }
}

}  // namespace zot
