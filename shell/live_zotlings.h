#pragma once
// The live Zotlings' slot fields for the port's per-Zotling outputs. Reading them changes
// nothing.
#include "common/zotling_events.h"

namespace zot {

void ReadLiveZotlings(LiveZotlings& live);

}  // namespace zot
