#include "shell/zotling_looks.h"

#include <cstdint>

#include "sim/creature_world.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"

namespace zot {

int CountLiveZotlings() { return Creatures().ZotlingCount; }

// The thresholds are those of the update (sim/tick.cpp), which tests them on the satiety
// after its pass's hunger: the next update's, from the values the slot holds now.
ZotlingLook LookAtZotling(int slot) {
  CreatureWorld& world = Creatures();
  ZotlingLook look;
  if (!IsSlot(slot)) return look;
  look.slot = slot;
  look.x = world.PosX[slot];
  look.y = world.PosY[slot];
  look.bodyColour = world.BodyColour[slot];
  look.age = world.Age[slot];
  look.satiety = world.Satiety[slot];
  look.sight = world.Sight[slot];
  look.foodX = world.FoodX[slot];
  look.foodY = world.FoodY[slot];
  look.foodTargeted = world.FoodTargeted[slot] != 0;
  look.mateFound = world.MateFound[slot] != 0;
  look.preyFound = world.PreyFound[slot] != 0;
  const auto satiety = static_cast<std::int16_t>(look.satiety - world.Rules.HungerPerPass);
  look.hungry = satiety < world.Rules.FoodScanBelow;
  look.walkingToFood = satiety < world.Rules.WalkToFoodBelow;
  look.afterMate = look.mateFound && satiety > world.Rules.MateApproachAbove &&
                   world.ZotlingCount < world.Rules.MaxZotlings && IsSlot(world.MateIndex);
  look.afterPrey = look.preyFound && IsSlot(world.PreyIndex);
  look.eating = satiety < world.Rules.EatBelow && world.GroundColour[slot] == FoodColour;
  return look;
}

}  // namespace zot
