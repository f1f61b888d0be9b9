// The library's tests, each in a fresh world of the program's kind for whatever they do on
// their own thread; each world they make runs in a world of its own.
#include "shell/world.h"
#include "tests/gfx/fresh_world.h"

int main(int argc, char** argv) {
  return zot::testing::RunEachTestInAFreshWorld<zot::World>(argc, argv);
}
