#include "shell/zotling_looks.h"

#include <cstdint>

#include "sim/world_rules.h"
#include "sim/zotling_table.h"

namespace zot {

int CountLiveZotlings() { return ZotlingCount; }

// The thresholds are those of the update (sim/tick.cpp), which tests them on the satiety
// after its pass's hunger: the next update's, from the values the slot holds now.
ZotlingLook LookAtZotling(int slot) {
  ZotlingLook look;
  if (!IsSlot(slot)) return look;
  look.slot = slot;
  look.x = PosX[slot];
  look.y = PosY[slot];
  look.bodyColour = BodyColour[slot];
  look.age = Age[slot];
  look.satiety = Satiety[slot];
  look.sight = Sight[slot];
  look.foodX = FoodX[slot];
  look.foodY = FoodY[slot];
  look.foodTargeted = FoodTargeted[slot] != 0;
  look.mateFound = MateFound[slot] != 0;
  look.preyFound = PreyFound[slot] != 0;
  const auto satiety = static_cast<std::int16_t>(look.satiety - Rules.HungerPerPass);
  look.hungry = satiety < Rules.FoodScanBelow;
  look.walkingToFood = satiety < Rules.WalkToFoodBelow;
  look.afterMate = look.mateFound && satiety > Rules.MateApproachAbove &&
                   ZotlingCount < Rules.MaxZotlings && IsSlot(MateIndex);
  look.afterPrey = look.preyFound && IsSlot(PreyIndex);
  look.eating = satiety < Rules.EatBelow && GroundColour[slot] == FoodColour;
  return look;
}

}  // namespace zot
