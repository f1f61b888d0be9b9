#include "port/run/key_script_player.h"

#include <utility>

#include "gfx/keyboard.h"
#include "port/run/frames.h"

namespace zot {

namespace {
KeyScript script;
std::size_t nextSegment = 0;  // the segment that the running wait holds back
long long releaseAfterFrames = 0;

bool ScriptWaiting() { return nextSegment < script.segments.size(); }

// Types the segment's keys; its successor's wait begins now.
void ReleaseNextSegment(long long framesBegun) {
  for (const Keystroke& key : script.segments[nextSegment].keys) {
    TypeKey(key);
  }
  ++nextSegment;
  if (ScriptWaiting()) {
    releaseAfterFrames = framesBegun + script.segments[nextSegment].waitFrames;
  }
}
}  // namespace

void StartKeyScript(KeyScript newScript) {
  script = std::move(newScript);
  nextSegment = 0;
  if (ScriptWaiting()) {
    ReleaseNextSegment(FramesBegun());
  }
}

void ReleaseScriptKeys(long long framesBegun) {
  while (ScriptWaiting() && framesBegun >= releaseAfterFrames) {
    ReleaseNextSegment(framesBegun);
  }
}

bool ReleaseNextScriptKeysNow() {
  if (!ScriptWaiting()) {
    return false;
  }
  ReleaseNextSegment(FramesBegun());
  return true;
}

void ResetKeyScript() {
  script = KeyScript{};
  nextSegment = 0;
}

}  // namespace zot
