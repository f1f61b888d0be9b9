#include "port/run/replay.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "gfx/keyboard.h"
#include "gfx/whole_number.h"
#include "port/text/rule_text.h"

namespace zot {

namespace {
constexpr std::string_view kHeader = "zotlings replay 1";

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r') {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

template <typename T>
std::optional<T> Number(std::string_view text) {
  return WholeNumber<T>(text, std::numeric_limits<T>::max());
}

std::optional<RunPoint> PointOf(std::string_view text) {
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto frame = Number<long long>(text.substr(0, dot));
  const auto step = Number<long long>(text.substr(dot + 1));
  if (!frame || !step || *step < 1) return std::nullopt;
  return RunPoint{*frame, *step};
}

std::string PointText(const RunPoint& p) {
  return std::to_string(p.frame) + "." + std::to_string(p.step);
}

}  // namespace

std::optional<Replay> ParseReplay(std::string_view text, std::string& error) {
  Replay replay;
  bool headerSeen = false;
  bool seedSeen = false;
  int lineNumber = 0;
  std::vector<std::pair<std::string_view, int>> ruleLines;  // each rule's name and line
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    const auto newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    ++lineNumber;
    const auto words = Words(line);
    if (words.empty() || words[0].starts_with('#')) continue;
    if (!headerSeen) {
      if (words.size() != 3 || words[0] != "zotlings" || words[1] != "replay" || words[2] != "1") {
        return fail("a replay starts with '" + std::string(kHeader) + "'");
      }
      headerSeen = true;
      continue;
    }
    if (replay.end) return fail("nothing may follow the end");
    if (words[0] == "seed") {
      const auto seed = words.size() == 2 ? Number<std::uint32_t>(words[1]) : std::nullopt;
      if (seedSeen || !seed) return fail("one seed, a whole number from 0 to 4294967295");
      replay.seed = *seed;
      seedSeen = true;
      continue;
    }
    if (words[0] == "state") {
      unsigned checksum = 0;
      if (replay.state || !replay.keys.empty() || words.size() < 3 || words[1].size() != 8 ||
          std::sscanf(std::string(words[1]).c_str(), "%8x", &checksum) != 1) {
        return fail("one state before the keys: 'state CHECKSUM FILE'");
      }
      // The file is the rest of the line, blanks inside it included.
      std::string_view file = line.substr(words[2].data() - line.data());
      while (file.back() == ' ' || file.back() == '\t' || file.back() == '\r')
        file.remove_suffix(1);
      replay.state = ReplayState{std::string(file), checksum};
      continue;
    }
    if (words[0] == "rule") {
      if (!replay.keys.empty()) return fail("a rule before the keys: 'rule NAME=VALUE'");
      if (words.size() != 2) {
        std::string given(words[0]);
        for (std::size_t w = 1; w < words.size(); ++w) given += " " + std::string(words[w]);
        return fail("'" + OneLineText(given) +
                    "' is not 'rule NAME=VALUE': one setting, without blanks");
      }
      std::string fault;
      const auto setting = ParseRuleSetting(words[1], fault);
      if (!setting) return fail(fault);
      // A second line of a rule would silently override the first.
      const auto earlier = std::find_if(ruleLines.begin(), ruleLines.end(), [&](const auto& seen) {
        return seen.first == setting->name;
      });
      if (earlier != ruleLines.end()) {
        return fail(std::string(setting->name) + " is given twice, on line " +
                    std::to_string(earlier->second) + " and here");
      }
      ruleLines.emplace_back(setting->name, lineNumber);
      ApplyRuleSetting(replay.rules, *setting);
      continue;
    }
    if (words[0] == "end") {
      const auto end = words.size() == 2 ? PointOf(words[1]) : std::nullopt;
      if (!end) return fail("end takes one point, FRAME.STEP");
      if (!replay.keys.empty() && *end < replay.keys.back().point) {
        return fail("the end comes before the last key");
      }
      replay.end = end;
      continue;
    }
    const auto at = PointOf(words[0]);
    if (!at) return fail("'" + std::string(words[0]) + "' is not a point FRAME.STEP (step from 1)");
    if (words.size() < 2) return fail("a point without keys");
    if (!replay.keys.empty() && *at < replay.keys.back().point) {
      return fail("points go forward: " + std::string(words[0]) + " comes after " +
                  PointText(replay.keys.back().point));
    }
    for (std::size_t w = 1; w < words.size(); ++w) {
      const auto key = ParseKeyToken(words[w]);
      if (!key) return fail("'" + std::string(words[w]) + "' is not a key");
      replay.keys.push_back(ReplayKey{*at, *key});
    }
  }
  if (!headerSeen) {
    lineNumber = 1;
    return fail("a replay starts with '" + std::string(kHeader) + "'");
  }
  if (!seedSeen) return fail("the seed is missing");
  return replay;
}

std::string FormatReplay(const Replay& replay) {
  std::string out(kHeader);
  out +=
      "\n# Keys as --keys tokens, each at the point where the program first saw it: frames"
      "\n# begun so far, then the step since (each frame start, key check and pause is one)."
      "\nseed " +
      std::to_string(replay.seed) + "\n";
  if (replay.state) {
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(replay.state->checksum));
    out += "state " + std::string(checksum) + " " + replay.state->file + "\n";
  }
  for (const RuleSetting& setting : ChangedRules(replay.rules)) {
    out += "rule " + SettingText(setting) + "\n";
  }
  for (const std::string& note : replay.notes) out += "# " + note + "\n";
  for (std::size_t k = 0; k < replay.keys.size();) {
    const RunPoint at = replay.keys[k].point;
    out += PointText(at);
    for (; k < replay.keys.size() && replay.keys[k].point == at; ++k) {
      out += " " + KeyToken(replay.keys[k].key);
    }
    out += "\n";
  }
  if (replay.end) out += "end " + PointText(*replay.end) + "\n";
  return out;
}

void ReplayPlayer::Start(const Replay& replay) {
  toPlay_.assign(replay.keys.begin(), replay.keys.end());
  end_ = replay.end;
}

void ReplayPlayer::PlayNextKey() {
  const Keystroke key = toPlay_.front().key;
  toPlay_.pop_front();
  TypeKey(key);
}

void ReplayPlayer::ReleaseDue(const RunPoint& now) {
  while (!toPlay_.empty() && toPlay_.front().point <= now) PlayNextKey();
}

bool ReplayPlayer::ReleaseNextNow() {
  if (toPlay_.empty()) return false;
  PlayNextKey();
  return true;
}

std::vector<ReplayKey> ReplayPlayer::TakePending() {
  std::vector<ReplayKey> pending(toPlay_.begin(), toPlay_.end());
  toPlay_.clear();
  return pending;
}

void ReplayPlayer::PlayFirst(std::vector<ReplayKey> keys) {
  toPlay_.insert(toPlay_.begin(), keys.begin(), keys.end());
}

bool ReplayPlayer::EndReached(const RunPoint& now) {
  if (!end_ || now < *end_) return false;
  end_.reset();
  return true;
}

void ReplayRecorder::KeyboardCallBegins(const RunPoint& now) {
  insideKeyboardCall_ = true;
  for (const Keystroke& key : unseen_) saved_.keys.push_back(ReplayKey{now, key});
  unseen_.clear();
}

void ReplayRecorder::KeyTyped(const RunPoint& now, const Keystroke& key) {
  if (!saving_) return;
  if (insideKeyboardCall_) {
    saved_.keys.push_back(ReplayKey{now, key});
  } else {
    unseen_.push_back(key);
  }
}

void ReplayRecorder::StopFromOutside(const RunPoint& now) {
  if (saving_ && !saved_.end) saved_.end = now;
}

void ReplayRecorder::ModeOpened(const RunPoint& now, int width, int height, int colours) {
  if (saving_) {
    saved_.notes.push_back(PointText(now) + ": " + std::to_string(width) + "x" +
                           std::to_string(height) + ", " + std::to_string(colours) + " colours");
    notePoints_.push_back(now);
  }
}

void ReplayRecorder::StateLoaded(const ReplayState& state) {
  if (saving_) saved_.state = state;
}

std::vector<ReplayKey> ReplayRecorder::TakeKeysAfter(const RunPoint& point) {
  const auto after = std::find_if(saved_.keys.begin(), saved_.keys.end(),
                                  [&](const ReplayKey& key) { return point < key.point; });
  std::vector<ReplayKey> taken(after, saved_.keys.end());
  saved_.keys.erase(after, saved_.keys.end());
  while (!notePoints_.empty() && point < notePoints_.back()) {
    notePoints_.pop_back();
    saved_.notes.pop_back();
  }
  unseen_.clear();
  return taken;
}

Replay ReplayRecorder::Saved(std::uint32_t seed) const {
  Replay replay = saved_;
  replay.seed = seed;
  return replay;
}

}  // namespace zot
