#pragma once
// The world a fuzz target tries its inputs in: one of the kind of the layer it tries, made at
// the first input and kept for the others, as the program keeps its world for a whole run.
#include "gfx/platform_world.h"

namespace zot {

template <typename WorldKind>
void TryInputsInAWorldOf() {
  static WorldKind* const world = new WorldKind;  // lives as long as the fuzzer's process
  ThisWorld = world;
}

}  // namespace zot
