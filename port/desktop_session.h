#pragma once
// The desktop program's session: the window, or no display with --headless, and the
// outputs that the options ask for.
#include "port/run/options.h"
#include "port/run/session.h"

namespace zot {

int RunSession(const Options& options, const Program& program);

}  // namespace zot
