#pragma once
// The world's part of the port's shared words: who listens to the Zotlings' births and
// removals. The platform's part lies below it; the creatures' and the program's above.
#include "common/zotling_events.h"
#include "gfx/platform_world.h"

namespace zot {

struct CommonWorld : PlatformWorld {
  // Who listens now; null when nobody does.
  ZotlingEvents* ZotlingListener = nullptr;
};

// The world of this thread as far as the shared words know it: every world is one.
inline CommonWorld& Common() { return static_cast<CommonWorld&>(Platform()); }

}  // namespace zot
