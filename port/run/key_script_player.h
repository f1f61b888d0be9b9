#pragma once
// Plays the --keys script into the keyboard: its first keys at once, the rest as their
// waits run out.
#include "port/run/key_script.h"

namespace zot {

void StartKeyScript(KeyScript script);
// Types the keys whose wait has run out; called just before a frame begins, with the
// number of frames that have begun so far.
void ReleaseScriptKeys(long long framesBegun);
// For a keyboard read that would wait: the script's next keys now, since nothing else
// could end the wait; false when the script has none left.
bool ReleaseNextScriptKeysNow();
// Forgets the script.
void ResetKeyScript();

}  // namespace zot
