#include "port/text/key_script.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "common/whole_number.h"
#include "gfx/codepage852.h"
#include "gfx/dos_keys.h"
#include "port/text/rule_text.h"

namespace zot {

namespace {
// The single character comes first, so "5" is the digit's own key. The limit of 255 lets the casts
// to a byte lose nothing.
std::optional<Keystroke> KeyOf(std::string_view token) {
  if (token.size() == 1) {
    return Keystroke{false, static_cast<std::uint8_t>(token[0])};
  }
  if (const auto byte = SingleCp852Byte(token)) {
    return Keystroke{false, *byte};
  }
  if (const auto named = NamedKeyOf(token)) {
    return named;
  }
  if (token.starts_with("code:")) {
    if (const auto value = WholeNumber<long long>(token.substr(5), 255)) {
      return Keystroke{false, static_cast<std::uint8_t>(*value)};
    }
  }
  if (token.starts_with("ext:")) {
    if (const auto value = WholeNumber<long long>(token.substr(4), 255)) {
      return Keystroke{true, static_cast<std::uint8_t>(*value)};
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<Keystroke> ParseKeyToken(std::string_view token) { return KeyOf(token); }

std::string KeyToken(const Keystroke& key) {
  if (const auto name = NameOfKey(key)) {
    return std::string(*name);
  }
  if (key.extended) {
    return "ext:" + std::to_string(key.code);
  }
  // The blank, 32, is left out because it would separate tokens in a script.
  if (key.code > 32 && key.code < 127) {
    return std::string(1, static_cast<char>(key.code));
  }
  return "code:" + std::to_string(key.code);
}

std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error) {
  KeyScript script;
  // There is a segment from the start, so back() is valid even when the script begins with a key.
  script.segments.emplace_back();
  bool afterStep = false;  // the last segment is the empty one after a step in the history
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[pos]))) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) {
      ++end;
    }
    const std::string_view token = text.substr(pos, end - pos);
    pos = end;
    if (token.starts_with("wait:")) {
      const auto frames = WholeNumber<long long>(token.substr(5), 1'000'000'000);
      if (!frames) {
        error = "bad key script token '" + std::string(token) +
                "': wait takes a whole number of frames from 0 to 1000000000";
        return std::nullopt;
      }
      script.segments.push_back(ScriptSegment{*frames, {}, {}});
      afterStep = false;
      continue;
    }
    if (token.starts_with("back:") || token.starts_with("goto:")) {
      const bool back = token.starts_with("back:");
      const long long low = back ? 1 : 0;
      const long long high = back ? 1'000'000'000 : 1'000'000'000'000;
      const auto frames = WholeNumber<long long>(token.substr(5), high);
      // WholeNumber checks only the upper bound, so the lower one is checked here: back:0 is
      // refused and goto:0 is taken.
      if (!frames || *frames < low) {
        error = "bad key script token '" + std::string(token) + "': " +
                (back ? "back takes a whole number of frames from 1 to 1000000000"
                      : "goto takes a frame from 0 to 1000000000000");
        return std::nullopt;
      }
      // The step closes the current segment and a new one follows with no wait: "a back:5 b" gives
      // {a, then back 5} and {b}, while "a back:5" keeps only the first.
      script.segments.back().then =
          HistoryStep{back ? HistoryStep::Kind::Back : HistoryStep::Kind::GoTo, *frames};
      script.segments.push_back(ScriptSegment{0, {}, {}});
      afterStep = true;
      continue;
    }
    if (token.starts_with("rule:")) {
      std::string fault;
      const auto setting = ParseRuleSetting(token.substr(5), fault);
      if (!setting) {
        error = "bad key script token '" + OneLineText(token) + "': " + fault;
        return std::nullopt;
      }
      // Rule changes and keys are kept in separate lists, so a segment does not record which of
      // the two came first.
      script.segments.back().ruleChanges.push_back(*setting);
      afterStep = false;
      continue;
    }
    const auto key = ParseKeyToken(token);
    if (!key) {
      error = "bad key script token '" + std::string(token) + "'";
      return std::nullopt;
    }
    script.segments.back().keys.push_back(*key);
    afterStep = false;
  }
  // Nothing after the last step in the history: the world waits at the frame gone to.
  if (afterStep) script.segments.pop_back();
  return script;
}

}  // namespace zot
