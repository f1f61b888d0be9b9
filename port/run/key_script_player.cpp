#include "port/run/key_script_player.h"

#include <utility>

#include "gfx/keyboard.h"

namespace zot {

void KeyScriptPlayer::ReleaseNextSegment(long long framesBegun) {
  for (const Keystroke& key : script_.segments[nextSegment_].keys) {
    TypeKey(key);
  }
  ++nextSegment_;
  if (Waiting()) {
    releaseAfterFrames_ = framesBegun + script_.segments[nextSegment_].waitFrames;
  }
}

void KeyScriptPlayer::Start(KeyScript script, long long framesBegun) {
  script_ = std::move(script);
  nextSegment_ = 0;
  if (Waiting()) {
    ReleaseNextSegment(framesBegun);
  }
}

void KeyScriptPlayer::Release(long long framesBegun) {
  while (Waiting() && framesBegun >= releaseAfterFrames_) {
    ReleaseNextSegment(framesBegun);
  }
}

bool KeyScriptPlayer::ReleaseNextNow(long long framesBegun) {
  if (!Waiting()) {
    return false;
  }
  ReleaseNextSegment(framesBegun);
  return true;
}

}  // namespace zot
