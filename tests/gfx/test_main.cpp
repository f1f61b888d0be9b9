// The layer's tests, each in a fresh world.
#include "gfx/platform_world.h"
#include "tests/gfx/fresh_world.h"

int main(int argc, char** argv) {
  return zot::testing::RunEachTestInAFreshWorld<zot::PlatformWorld>(argc, argv);
}
