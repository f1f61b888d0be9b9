#include "shell/world_figures.h"

#include <algorithm>
#include <cstddef>

#include "gfx/graph.h"
#include "sim/population_counts.h"
#include "sim/zotling_table.h"

namespace zot {

FrameFigures ReadWorldFigures() {
  FrameFigures figures;
  // The food pixels of the field, every row above the status bar's, counted in one sweep.
  const int fieldRows = std::clamp(GetMaxY() - 22 + 1, 0, GetMaxY() + 1);
  const auto field = Graphics().pixels.begin();
  figures.food = static_cast<long>(
      std::count(field, field + static_cast<std::ptrdiff_t>(fieldRows) * (GetMaxX() + 1),
                 static_cast<std::uint8_t>(FoodColour)));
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
