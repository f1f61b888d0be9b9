#include "gfx/platform_world.h"

namespace zot {

ZOT_WORLD_POINTER_MODEL constinit ZOT_ONE_A_THREAD PlatformWorld* ThisWorld = nullptr;

}  // namespace zot
