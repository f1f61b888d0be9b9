#pragma once
// What the graphics library keeps between its calls: the open mode's screen and the settings
// beside it, the registered drivers, and the drawings counted in the watched areas.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/graph_types.h"

namespace zot::graph_internal {

struct UserDriver {
  std::string name;  // as registered; its file is the name in capitals plus ".BGI"
  DetectRoutine detect;
};

struct GraphState : GraphicsLibrarySettings {
  GraphicsScreen screen;
  std::vector<UserDriver> userDrivers;
};

// The areas callers watch and the drawings that may have changed a pixel in each. Kept
// apart from the state, which a reset replaces: a count is never taken back, so that one
// read before a reset never matches one read after it.
struct WatchedArea {
  int left = 0, top = 0, right = -1, bottom = -1;
  std::uint64_t drawings = 0;
};

}  // namespace zot::graph_internal
