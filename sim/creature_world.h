#pragma once
// The world's part of the creatures: the Zotling table and its cursors, the speed, the pass's
// counts, the rules, the status bar's texts and view, and what the searches and the bar keep
// to go faster. The platform's and the shared words' parts lie below it, the program's above.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>

#include "common/common_world.h"
#include "common/rules.h"
#include "sim/occupancy_index.h"
#include "sim/population_counts.h"
#include "sim/slot_array.h"
#include "sim/status_bar_cache.h"

namespace zot {

struct CreatureWorld : CommonWorld {
  // The view's block on the heap goes with the world, as a program's heap goes at its end.
  ~CreatureWorld() override { std::free(ViewImage); }

  // The table's fields, one array a field over the slots.
#define ZOT_SLOT_FIELD_MEMBER(name, type) SlotArray<type> name{};
  ZOT_SLOT_FIELDS(ZOT_SLOT_FIELD_MEMBER)
#undef ZOT_SLOT_FIELD_MEMBER

  // The live count and the cursors through which every creature operation is addressed.
  std::int16_t ZotlingCount = 0;
  std::int16_t CurrentZotling = 0;
  std::int16_t OtherZotling = 0;
  std::int16_t ScanRound = 0;
  std::int16_t ScanX = 0;
  std::int16_t ScanY = 0;
  std::int16_t MateIndex = 0;
  std::int16_t PreyIndex = 0;
  std::int16_t WatchedZotling = 0;

  std::int16_t TickDelay = 0;  // the speed key's pause after each Zotling's update
  std::int16_t JitterDir = 0;
  PopulationCounts PassCounts;
  // The rules the world is played by now: the original's unless the run set others.
  WorldRules Rules;

  // The status bar's last number drawn, and the watched Zotling's view on the heap.
  std::string NumberText;
  void* ViewImage = nullptr;
  std::size_t ViewImageSize = 0;

  // Kept to go faster, never changing what the world does.
  status_bar_internal::StatusBarCache statusBar;
  occupancy_internal::Index occupancy;
  bool straightforwardSearch = false;  // the searches over every slot, for the tests' reference
  bool straightforwardProbes = false;  // the probes' draws one at a time, likewise
};

// The world of this thread as the creatures know it: every world is one.
inline CreatureWorld& Creatures() { return static_cast<CreatureWorld&>(Common()); }

// The per-slot fields, in the dump's order (kZotlingFieldNames names them).
inline constexpr std::tuple kSlotFields{
#define ZOT_SLOT_FIELD_POINTER(name, type) &CreatureWorld::name,
    ZOT_SLOT_FIELDS(ZOT_SLOT_FIELD_POINTER)
#undef ZOT_SLOT_FIELD_POINTER
};
static_assert(std::tuple_size_v<decltype(kSlotFields)> == kZotlingFieldCount);

}  // namespace zot
