#include "shell/live_zotlings.h"

#include "sim/creature_world.h"
#include "sim/zotling_table.h"

namespace zot {

void ReadLiveZotlings(LiveZotlings& live) {
  CreatureWorld& world = Creatures();
  const int count = world.ZotlingCount < 0
                        ? 0
                        : (world.ZotlingCount > MaxZotlings ? MaxZotlings : world.ZotlingCount);
  live.slots.resize(static_cast<std::size_t>(count));
  for (int slot = 1; slot <= count; ++slot) {
    ZotlingFields& fields = live.slots[static_cast<std::size_t>(slot - 1)];
    std::size_t field = 0;
    ForEachSlotField(
        [&](const auto& values) { fields[field++] = static_cast<std::int16_t>(values[slot]); });
  }
}

}  // namespace zot
