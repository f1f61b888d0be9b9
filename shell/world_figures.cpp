#include "shell/world_figures.h"

#include "gfx/graph.h"
#include "sim/population_counts.h"
#include "sim/zotling_table.h"

namespace zot {

FrameFigures ReadWorldFigures() {
  FrameFigures figures;
  const int fieldBottom = GetMaxY() - 22;
  for (int y = 0; y <= fieldBottom; ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      figures.food += GetPixel(x, y) == FoodColour;
    }
  }
  figures.population = ZotlingCount;
  figures.births = PassCounts.births;
  figures.deathsHunger = PassCounts.hunger;
  figures.deathsAge = PassCounts.age;
  figures.deathsFight = PassCounts.lostFight;
  figures.deathsField = PassCounts.leftField;
  if (ZotlingCount >= 1) {
    figures.watchedAge = Age[WatchedZotling];
    figures.watchedSatiety = Satiety[WatchedZotling];
  }
  return figures;
}

}  // namespace zot
