#include "gfx/keyboard.h"

#include <deque>
#include <optional>

#include "gfx/display.h"
#include "gfx/frames.h"
#include "gfx/recording.h"
#include "gfx/replay.h"
#include "gfx/runtime.h"
#include "gfx/stop_signals.h"

namespace zot {

namespace {
std::deque<ScriptKey> buffer;
std::optional<std::uint8_t> heldScanCode;

KeyScript script;
std::size_t nextSegment = 0;  // the segment that the running wait holds back
long long releaseAfterFrames = 0;

bool ScriptWaiting() { return nextSegment < script.segments.size(); }

// Types the segment's keys; its successor's wait begins now.
void ReleaseNextSegment(long long framesBegun) {
  for (const ScriptKey& key : script.segments[nextSegment].keys) {
    TypeKey(key);
  }
  ++nextSegment;
  if (ScriptWaiting()) {
    releaseAfterFrames = framesBegun + script.segments[nextSegment].waitFrames;
  }
}

// A KeyPressed or ReadKey: one step of the run, during which typed keys count as seen.
class KeyboardCall {
 public:
  KeyboardCall() { BeginStep(StepKind::KeyboardCall); }
  ~KeyboardCall() { EndKeyboardCall(); }
  KeyboardCall(const KeyboardCall&) = delete;
  KeyboardCall& operator=(const KeyboardCall&) = delete;
};
}  // namespace

void TypeKey(const ScriptKey& key) {
  if (buffer.size() < kKeyBufferRoom) {
    buffer.push_back(key);
    NoteKeyTyped(key);
  }
}

void ResetKeyboard() {
  buffer.clear();
  heldScanCode.reset();
  script = KeyScript{};
  nextSegment = 0;
}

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

bool KeyPressed() {
  const KeyboardCall call;
  StopIfAsked();
  CurrentDisplay().Poll();
  return heldScanCode.has_value() || !buffer.empty();
}

std::uint8_t ReadKey() {
  RecordTextScreen();
  const KeyboardCall call;
  for (;;) {
    if (heldScanCode) {
      const std::uint8_t scan = *heldScanCode;
      heldScanCode.reset();
      return scan;
    }
    StopIfAsked();
    CurrentDisplay().Poll();
    if (!buffer.empty()) {
      const ScriptKey key = buffer.front();
      buffer.pop_front();
      if (key.extended) {
        heldScanCode = key.code;
        return 0;
      }
      return key.code;
    }
    if (ScriptWaiting()) {
      // Nothing else could end this wait: the script's next keys come at once.
      ReleaseNextSegment(FramesBegun());
      continue;
    }
    if (ReleaseNextReplayKeyNow()) {
      continue;  // an edited replay whose key comes later than this wait
    }
    if (!CurrentDisplay().WaitForKey()) {
      Halt(0);  // headless, and no key will ever come
    }
  }
}

}  // namespace zot
