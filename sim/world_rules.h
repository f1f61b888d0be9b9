#pragma once
// The rules the world is played by now, a variable of the world like ZotlingCount: the
// original's unless the run set others. The creatures and the food growth read it; the
// program's table of variables holds it with the others, so that the dump, a saved state
// and the history's keyframes carry it, and the run around the program sets it through the
// program's entry alone.
#include "common/rules.h"
#include "sim/creature_world.h"

namespace zot {

inline void SetWorldRules(const WorldRules& rules) { Creatures().Rules = rules; }
inline WorldRules WorldRulesNow() { return Creatures().Rules; }

}  // namespace zot
