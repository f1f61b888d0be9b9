#pragma once
// The web page as the platform's display, key source and clock: the screen drawn into the
// page's canvas, keys from the page, and every wait a hand-back to the browser.

#include "port/states/state_text.h"

namespace zot {

// keepProgram and loadProgram: the program's side of the page's saved states.
void UseWebDevices(StateKeeper keepProgram, StateLoader loadProgram);
// Thrown when the page has put a loaded world in place, for the program to go on from it.
struct WebWorldLoaded {};
// Whether a state was loaded in the page during this session.
bool WebStateLoaded();
// The program has ended with the exit code: the page says so.
void TellPageEnded(int exitCode);

}  // namespace zot
