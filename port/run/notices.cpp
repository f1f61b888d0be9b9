/*
 * Words the state of a run as text. StatusText collects one part for each fact that holds, in a
 * fixed order from going back to the rules, and joins them; the helpers before it word the longer
 * parts. Nothing is kept between calls, so the same facts give the same line. The notices at the
 * end are built from their arguments alone.
 */
#include "port/run/notices.h"

#include <string_view>
#include <vector>

namespace zot {

namespace {
// A cause of death as the status line says it, once and more than once.
struct DeathCause {
  long FrameFigures::*count;
  std::string_view once;
  std::string_view often;
};
// The order of the rows is the order in which a mixed death toll is told. A count without a row
// here is missing from the total as well.
constexpr DeathCause kDeathCauses[] = {
    {&FrameFigures::deathsHunger, "of hunger", "of hunger"},
    {&FrameFigures::deathsAge, "of age", "of age"},
    {&FrameFigures::deathsFight, "in a fight", "in fights"},
    {&FrameFigures::deathsField, "off the field's edge", "off the field's edge"},
};

std::string Frame(long long frame) { return "frame " + std::to_string(frame); }

// The caller must have checked goneBackTo, which is read here without a test. Frame 120 of 500 in
// the window gives "gone back to frame 120 of 500: F6 plays on, a key starts anew here".
std::string GoneBackText(const NoticeFacts& facts, StatusLine words) {
  std::string text =
      "gone back to " + Frame(*facts.goneBackTo) + " of " + std::to_string(facts.lastFrame) + ": ";
  text += words == StatusLine::PageButtons ? "Play on goes on" : "F6 plays on";
  return text + ", a key starts anew here";
}

// What going back brought back of the player's settings, as they were at the frame.
void AddSettingsChanged(const NoticeFacts& facts, std::vector<std::string>& parts) {
  // A change can be told only with both sides known. Speed 5 before and 3 at frame 120 gives
  // "speed 3 as at frame 120 (it was 5)"; equal values add no part.
  if (!facts.settingsBefore || !facts.settingsThere) return;
  const PlayerSettings& before = *facts.settingsBefore;
  const PlayerSettings& there = *facts.settingsThere;
  const std::string at = " as at " + Frame(*facts.goneBackTo);
  if (there.speed != before.speed) {
    parts.push_back("speed " + std::to_string(there.speed) + at + " (it was " +
                    std::to_string(before.speed) + ")");
  }
  if (there.watchedZotling != before.watchedZotling) {
    parts.push_back("watching Zotling " + std::to_string(there.watchedZotling) + at + " (it was " +
                    std::to_string(before.watchedZotling) + ")");
  }
}

std::string DiedOutText(const NoticeFacts& facts) {
  if (!facts.howDied) return "the world has died out";
  const FrameFigures& last = facts.howDied->lastFrame;
  std::string text = "the world died out at " + Frame(facts.howDied->frame);
  long deaths = 0;
  // When the last frame's counts are all zero, neither branch below adds anything and the text
  // ends after the frame.
  for (const DeathCause& cause : kDeathCauses) deaths += last.*cause.count;
  if (deaths == 1) {
    for (const DeathCause& cause : kDeathCauses) {
      if (last.*cause.count == 1) text += ": the last Zotling died " + std::string(cause.once);
    }
  } else if (deaths > 1) {
    text += ": the last " + std::to_string(deaths) + " died";
    const char* separator = ", ";
    for (const DeathCause& cause : kDeathCauses) {
      const long count = last.*cause.count;
      // One cause holding the whole total means the others are zero, so nothing was added yet:
      // "the last 3 died of hunger".
      if (count == deaths) return text + " " + std::string(cause.often);
      if (count == 0) continue;
      text += separator + std::to_string(count) + " " +
              std::string(count == 1 ? cause.once : cause.often);
      // Two of hunger and one in a fight become "the last 3 died, 2 of hunger and 1 in a fight".
      separator = " and ";
    }
  }
  return text;
}
}  // namespace

std::string StatusText(const NoticeFacts& facts, StatusLine words) {
  if (words == StatusLine::None) return "";
  std::vector<std::string> parts;
  if (facts.goneBackTo) {
    parts.push_back(GoneBackText(facts, words));
    AddSettingsChanged(facts, parts);
  }
  if (facts.paused && facts.inWorld) parts.emplace_back("paused: the next key goes on");
  if (facts.diedOut && facts.inWorld) parts.push_back(DiedOutText(facts));
  if (facts.replayPlaying) parts.emplace_back("playing a replay: keys typed are not taken");
  if (!facts.rules.empty()) parts.push_back("rules: " + facts.rules);
  // The hint fills an otherwise empty line, so it has to come after the other parts.
  if (parts.empty() && facts.inWorld && words == StatusLine::WindowKeys) {
    parts.emplace_back("F1 shows the keys");
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

std::string SavedNotice(const std::string& file) { return "saved " + file; }
std::string LoadedNotice(const std::string& file) { return "loaded " + file; }
std::string NothingToLoadNotice(const std::string& file) { return "no " + file + " to load"; }
std::string NotLoadedNotice(const std::string& file, const std::string& reason) {
  return file + ": " + reason;
}
std::string RulesChangedNotice(long long frame, const std::string& rulesInForce) {
  return "from frame " + std::to_string(frame) + ": " +
         (rulesInForce.empty() ? "the original rules" : rulesInForce);
}

}  // namespace zot
