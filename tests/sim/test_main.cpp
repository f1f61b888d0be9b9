// The layer's tests, each in a fresh world.
#include "sim/creature_world.h"
#include "tests/gfx/fresh_world.h"

int main(int argc, char** argv) {
  return zot::testing::RunEachTestInAFreshWorld<zot::CreatureWorld>(argc, argv);
}
