#include "shell/world_figures.h"

#include <algorithm>
#include <cstddef>

#include "gfx/graph.h"
#include "sim/creature_world.h"
#include "sim/population_counts.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
// Counts in blocks of byte-wide counters, which the compiler keeps in vector registers: a
// frame's figures cost little beside the frame.
std::size_t CountFood(const std::uint8_t* pixels, std::size_t count) {
  constexpr std::size_t kLanes = 32;
  constexpr std::size_t kBlock = kLanes * 255;  // a byte-wide counter holds 255
  std::size_t food = 0;
  std::size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    std::uint8_t lanes[kLanes] = {};
    for (std::size_t j = 0; j < kBlock; j += kLanes) {
      for (std::size_t k = 0; k < kLanes; ++k) lanes[k] += pixels[i + j + k] == FoodColour;
    }
    for (const std::uint8_t lane : lanes) food += lane;
  }
  for (; i < count; ++i) food += pixels[i] == FoodColour;
  return food;
}
}  // namespace

FrameFigures ReadWorldFigures() {
  CreatureWorld& world = Creatures();
  FrameFigures figures;
  // The food pixels of the field, every row above the status bar's, counted in one sweep.
  const int fieldRows = std::clamp(GetMaxY() - 22 + 1, 0, GetMaxY() + 1);
  figures.food = static_cast<long>(
      CountFood(Graphics().pixels.data(),
                static_cast<std::size_t>(fieldRows) * static_cast<std::size_t>(GetMaxX() + 1)));
  figures.population = world.ZotlingCount;
#define ZOT_PASS_CHANGE(member, column, count) figures.member = world.PassCounts.count;
  ZOT_POPULATION_CHANGES(ZOT_PASS_CHANGE)
#undef ZOT_PASS_CHANGE
  if (world.ZotlingCount >= 1) {
    figures.watchedAge = world.Age[world.WatchedZotling];
    figures.watchedSatiety = world.Satiety[world.WatchedZotling];
  }
  return figures;
}

}  // namespace zot
