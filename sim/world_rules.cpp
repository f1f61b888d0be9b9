#include "sim/world_rules.h"

namespace zot {

WorldRules Rules;

}  // namespace zot
