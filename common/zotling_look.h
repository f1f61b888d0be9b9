#pragma once
// What an inspector shows of one live Zotling, which the program hands to the run around it
// between its updates: the fields of its slot, and what they and the rules say it goes
// after. Reading it changes nothing.

namespace zot {

struct ZotlingLook {
  int slot = 0;
  int x = 0;  // PosX, PosY
  int y = 0;
  int bodyColour = 0;
  int age = 0;  // counts down: the smaller, the older
  int satiety = 0;
  int sight = 0;
  int foodX = 0;  // the last food point it saw
  int foodY = 0;
  bool foodTargeted = false;
  bool mateFound = false;
  bool preyFound = false;
  // What it goes after in its next update, by its fields and the rules.
  bool hungry = false;         // it looks for food
  bool walkingToFood = false;  // it walks to the food point it saw
  bool afterMate = false;      // it walks to the mate it found
  bool afterPrey = false;      // it walks to the prey it found
  bool eating = false;         // it stands on food and is hungry enough to eat
  bool operator==(const ZotlingLook&) const = default;
};

}  // namespace zot
