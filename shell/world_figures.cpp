#include "shell/world_figures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gfx/graph.h"
#include "sim/population_counts.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
// The bytes of value among count bytes: a sweep read every frame, so it counts in blocks
// of a fixed length whose counts fit a byte, which the compiler turns into wide compares.
long CountBytes(const std::uint8_t* bytes, std::size_t count, std::uint8_t value) {
  constexpr std::size_t kBlock = 240;
  long total = 0;
  std::size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    std::uint8_t inBlock = 0;
    for (std::size_t j = 0; j < kBlock; ++j) inBlock += bytes[i + j] == value;
    total += inBlock;
  }
  for (; i < count; ++i) total += bytes[i] == value;
  return total;
}
}  // namespace

FrameFigures ReadWorldFigures() {
  FrameFigures figures;
  // The food pixels of the field, every row above the status bar's, counted in one sweep.
  const int fieldRows = std::clamp(GetMaxY() - 22 + 1, 0, GetMaxY() + 1);
  figures.food =
      CountBytes(Graphics().pixels.data(), static_cast<std::size_t>(fieldRows) * (GetMaxX() + 1),
                 static_cast<std::uint8_t>(FoodColour));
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
