#include "sim/world_rules.h"

#include "sim/creature_world.h"

namespace zot {}  // namespace zot
