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
  ZotlingLook look;
  if (!IsSlot(slot)) return look;
  look.slot = slot;
  look.x = Creatures().PosX[slot];
  look.y = Creatures().PosY[slot];
  look.bodyColour = Creatures().BodyColour[slot];
  look.age = Creatures().Age[slot];
  look.satiety = Creatures().Satiety[slot];
  look.sight = Creatures().Sight[slot];
  look.foodX = Creatures().FoodX[slot];
  look.foodY = Creatures().FoodY[slot];
  look.foodTargeted = Creatures().FoodTargeted[slot] != 0;
  look.mateFound = Creatures().MateFound[slot] != 0;
  look.preyFound = Creatures().PreyFound[slot] != 0;
  const auto satiety = static_cast<std::int16_t>(look.satiety - Creatures().Rules.HungerPerPass);
  look.hungry = satiety < Creatures().Rules.FoodScanBelow;
  look.walkingToFood = satiety < Creatures().Rules.WalkToFoodBelow;
  look.afterMate = look.mateFound && satiety > Creatures().Rules.MateApproachAbove &&
                   Creatures().ZotlingCount < Creatures().Rules.MaxZotlings &&
                   IsSlot(Creatures().MateIndex);
  look.afterPrey = look.preyFound && IsSlot(Creatures().PreyIndex);
  look.eating =
      satiety < Creatures().Rules.EatBelow && Creatures().GroundColour[slot] == FoodColour;
  return look;
}

}  // namespace zot
