// The session in a web page, which has no files of its own: the page hands screenshots
// and saved states to the user itself, and reads the state files the user opens.
#include "port/run/session.h"

namespace zot {

void Session::TakeScreenshot() {}
void Session::WriteNumberedState(SavedState& /*state*/) {}
void Session::LoadNewestState() {}

}  // namespace zot
