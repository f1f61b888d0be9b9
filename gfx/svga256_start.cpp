/*
 * Opens graphics by autodetection, with DetectSvga registered first as the svga256 driver's
 * detector.
 */
#include "gfx/svga256_start.h"

#include "gfx/console.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/runtime.h"

namespace zot {

std::int16_t DetectSvga() { return 0; }

void Open256ColourMode() {
  std::int16_t driver = 0;
  std::int16_t mode = 0;
  InstallUserDriver("svga256", DetectSvga);
  driver = Detect;
  InitGraph(driver, mode, "c:\\rux");
  if (GraphResult() == grOk) {
    return;
  }
  // After a failed InitGraph, driver holds the error code.
  Write("Graphics init error: " + GraphErrorMsg(driver));
  WriteLn();
  Halt(1);
}

void WaitForKey() { ReadKey(); }

}  // namespace zot
