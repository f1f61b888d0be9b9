#pragma once
// What changed the population during the passes since the counts were last cleared:
// births and deaths by cause. Counting never changes the simulation.

namespace zot {

struct PopulationCounts {
  long births = 0;
  long hunger = 0;
  long age = 0;
  long lostFight = 0;
  long leftField = 0;
};

extern PopulationCounts PassCounts;

}  // namespace zot
