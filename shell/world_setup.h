#pragma once

namespace zot {

// Turns the freshly opened graphics screen into a new world: counters, six Zotlings, the
// starting food, the status frame and the palette.
void SetUpWorld();

}  // namespace zot
