#pragma once
// The key script of --keys: whitespace-separated tokens. One character is that
// character's code; esc, space, enter, tab and backspace name plain keys; left, right,
// up, down, home, end, pgup, pgdn, ins, del and f1 to f10 extended ones (0, then the scan
// code); code:N is one raw byte; wait:N lets N main-loop frames run before the keys after it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/rules.h"
#include "gfx/keyboard.h"

namespace zot {

// back:N goes N frames back in the session's history, goto:F to frame F of the session.
struct HistoryStep {
  enum class Kind { Back, GoTo };
  Kind kind = Kind::Back;
  long long frames = 0;
  bool operator==(const HistoryStep&) const = default;
};

struct ScriptSegment {
  long long waitFrames = 0;  // frames to let run before these keys; unused for the first
  std::vector<Keystroke> keys;
  std::optional<HistoryStep> then = std::nullopt;  // after the keys
  std::vector<RuleSetting> ruleChanges = {};       // released with the keys, in their order
  bool operator==(const ScriptSegment&) const = default;
};

struct KeyScript {
  std::vector<ScriptSegment> segments;  // the first holds the keys before any wait
  bool GoesBack() const {
    for (const ScriptSegment& segment : segments) {
      if (segment.then) return true;
    }
    return false;
  }
};

// The script, or nullopt with a message naming the token that is not one.
std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error);

// One key's token, and back: KeyToken gives a name where there is one, the character
// itself for printable ASCII, and code:N or ext:N otherwise.
std::optional<Keystroke> ParseKeyToken(std::string_view token);
std::string KeyToken(const Keystroke& key);

}  // namespace zot
