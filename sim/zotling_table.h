#pragma once
// The Zotling table's operations. The table itself, parallel per-slot arrays over slots 1 to
// MaxZotlings (there is no slot 0; index 0 of each array is never used), the live count and
// the cursors through which every creature operation is addressed, is the world's.
#include <cstdint>
#include <cstring>
#include <tuple>

#include "common/zotling_events.h"
#include "sim/creature_world.h"
#include "sim/slot_array.h"

namespace zot {

// Calls visit with each of the per-slot fields, in their order.
template <typename Visit>
void ForEachSlotField(Visit&& visit) {
  CreatureWorld& world = Creatures();
  std::apply([&](auto... field) { (visit(world.*field), ...); }, kSlotFields);
}

// Appends a child of slot CurrentZotling in slot ZotlingCount + 1. The caller makes sure
// the table is not full. Tells ZotlingListener of the birth.
void GiveBirth();
// Remove the Zotling in slot PreyIndex (lost a fight), or in slot CurrentZotling for the
// cause, by moving the last live Zotling's own fields into it. With no live Zotling they do
// nothing. Tell ZotlingListener of the removal.
void RemovePrey(RemovalCause cause = RemovalCause::Fight);
void RemoveCurrent(RemovalCause cause);

// Every field and global back to 0, as at program start.
void ClearZotlingTable();

}  // namespace zot
