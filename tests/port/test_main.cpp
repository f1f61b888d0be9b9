// The layer's tests, each in a fresh world.
#include "common/common_world.h"
#include "tests/gfx/fresh_world.h"

int main(int argc, char** argv) {
  return zot::testing::RunEachTestInAFreshWorld<zot::CommonWorld>(argc, argv);
}
