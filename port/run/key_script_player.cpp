#include "port/run/key_script_player.h"

#include <utility>

#include "gfx/keyboard.h"

namespace zot {

std::optional<HistoryStep> KeyScriptPlayer::ReleaseNextSegment(long long framesBegun) {
  const ScriptSegment& segment = script_.segments[nextSegment_];
  for (const Keystroke& key : segment.keys) {
    TypeKey(key);
  }
  if (ruleChanges_) {
    for (const RuleSetting& setting : segment.ruleChanges) ruleChanges_(setting);
  }
  // Moved on first, so that StepTaken reads the next segment's wait: released at 100 with a wait
  // of 30, it is due at 130.
  ++nextSegment_;
  StepTaken(framesBegun);
  return segment.then;
}

void KeyScriptPlayer::StepTaken(long long framesBegun) {
  if (Waiting()) {
    releaseAfterFrames_ = framesBegun + script_.segments[nextSegment_].waitFrames;
  }
}

std::optional<HistoryStep> KeyScriptPlayer::Start(KeyScript script, long long framesBegun) {
  script_ = std::move(script);
  nextSegment_ = 0;
  return Waiting() ? ReleaseNextSegment(framesBegun) : std::nullopt;
}

void KeyScriptPlayer::Append(const KeyScript& script, long long framesBegun) {
  if (script.segments.empty()) return;
  const bool waiting = Waiting();
  script_.segments.insert(script_.segments.end(), script.segments.begin(), script.segments.end());
  if (!waiting) releaseAfterFrames_ = framesBegun;  // the first segment's wait is unused
}

std::optional<HistoryStep> KeyScriptPlayer::Release(long long framesBegun) {
  // Segments with no wait go out in the same call, until one carries a step.
  while (Waiting() && framesBegun >= releaseAfterFrames_) {
    if (auto step = ReleaseNextSegment(framesBegun)) return step;
  }
  return std::nullopt;
}

bool KeyScriptPlayer::ReleaseNextNow(long long framesBegun, std::optional<HistoryStep>& step) {
  if (!Waiting()) {
    return false;
  }
  step = ReleaseNextSegment(framesBegun);
  return true;
}

}  // namespace zot
