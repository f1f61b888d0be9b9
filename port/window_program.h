#pragma once
// The window is a program of its own, zotlings-window, which links the desktop's libraries
// (SDL2 and the many it pulls in); zotlings links none of them, so that a headless run and
// each run of a batch start without loading them. A run with a window hands itself over.

namespace zot {

// Where this program shows no window itself: starts the window's program in its place with
// the same command line, and gives the exit code only where that cannot be done (SDL2 or the
// window's program missing: 1, with the reason on standard error). The window's program
// itself shows the window: nothing to do, and it returns 0 to go on.
int HandTheWindowToItsProgram(char** argv);
// Whether HandTheWindowToItsProgram gave control back to show the window here.
bool ShowsTheWindowItself();

}  // namespace zot
