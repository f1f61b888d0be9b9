#pragma once
// What changed the population during the passes since the counts were last cleared:
// births and deaths by cause, the changes of a frame's figures, each under the name a state
// gives it. Counting never changes the simulation.
#include "common/frame_figures.h"

namespace zot {

struct PopulationCounts {
#define ZOT_PASS_COUNT(member, column, count) long count = 0;
  ZOT_POPULATION_CHANGES(ZOT_PASS_COUNT)
#undef ZOT_PASS_COUNT
};

}  // namespace zot
