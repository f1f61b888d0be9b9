#include "gfx/platform_world.h"

namespace zot {

ZOT_WORLD_POINTER_MODEL constinit thread_local PlatformWorld* ThisWorld = nullptr;

}  // namespace zot
