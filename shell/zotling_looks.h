#pragma once
// The live Zotlings as an inspector sees them, read between the program's updates.
#include "common/zotling_look.h"

namespace zot {

// The live Zotlings, slots 1 to this.
int CountLiveZotlings();
// The Zotling of a live slot, 1 to CountLiveZotlings().
ZotlingLook LookAtZotling(int slot);

}  // namespace zot
