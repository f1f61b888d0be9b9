// The window's program: it shows the window itself.
#include "port/window_program.h"

namespace zot {

int HandTheWindowToItsProgram(char** /*argv*/) { return 0; }
bool ShowsTheWindowItself() { return true; }

}  // namespace zot
