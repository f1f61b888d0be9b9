#include "shell/world_figures.h"

#include "gfx/graph.h"
#include "sim/population_counts.h"
#include "sim/zotling_table.h"

namespace zot {

void ReadWorldFigures(nlohmann::ordered_json& figures) {
  long food = 0;
  const int fieldBottom = GetMaxY() - 22;
  for (int y = 0; y <= fieldBottom; ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      food += GetPixel(x, y) == FoodColour;
    }
  }
  figures["population"] = ZotlingCount;
  figures["food"] = food;
  figures["births"] = PassCounts.births;
  figures["deaths_hunger"] = PassCounts.hunger;
  figures["deaths_age"] = PassCounts.age;
  figures["deaths_fight"] = PassCounts.lostFight;
  figures["deaths_field"] = PassCounts.leftField;
  const bool watching = ZotlingCount >= 1;
  figures["watched_age"] = watching ? nlohmann::ordered_json(Age[WatchedZotling]) : nullptr;
  figures["watched_satiety"] = watching ? nlohmann::ordered_json(Satiety[WatchedZotling]) : nullptr;
}

}  // namespace zot
