#pragma once
// The web page as the session's display: the screen drawn into the page's canvas, keys and
// requests from the page, and every wait a hand-back to the browser.
#include <memory>

#include "port/displays/display_backend.h"

namespace zot {

std::unique_ptr<DisplayBackend> MakeWebDisplay();

}  // namespace zot
