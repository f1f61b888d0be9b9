#include "port/run/replay.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "common/whole_number.h"
#include "gfx/keyboard.h"
#include "port/text/rule_text.h"

namespace zot {

namespace {
// Written by FormatReplay and quoted in faults, while IsHeader compares the three words on its
// own: a change here has to be made there too.
constexpr std::string_view kHeader = "zotlings replay 1";

// The words are views into the line and are valid only as long as its text. A carriage return
// counts as a blank, so files with Windows line ends read the same, and runs of blanks give no
// empty words.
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

// "120.3" is frame 120, step 3. "120" lacks the dot and "120.0" has a step below 1, so both give
// nothing.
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

// A replay as its lines are read, with what the lines after must agree with.
struct ReplayBeingRead {
  Replay replay;
  bool seedSeen = false;
  std::optional<RunPoint> lastPoint;  // of the keys and rule changes so far
  // True once a line of keys or a rule change was read; from then on a state or a starting rule
  // comes too late.
  bool Timed() const { return lastPoint.has_value(); }
  std::vector<std::pair<std::string_view, int>> ruleLines;  // each rule's name and line
};

// Each kind of line after the header, read into the replay: the fault, or nothing.
std::string ReadSeed(ReplayBeingRead& read, const std::vector<std::string_view>& words) {
  const auto seed = words.size() == 2 ? Number<std::uint32_t>(words[1]) : std::nullopt;
  // A repeated seed and an unreadable one get the same fault. seedSeen is needed because 0 is a
  // valid seed and cannot stand for a missing one.
  if (read.seedSeen || !seed) return "one seed, a whole number from 0 to 4294967295";
  read.replay.seed = *seed;
  read.seedSeen = true;
  return {};
}

// Needs the whole line as well as its words, since the file name may hold blanks: "state 0012abcd
// my world.png" names "my world.png". The words are views into that line, so the third word's
// address gives the place where the name starts.
std::string ReadState(ReplayBeingRead& read, std::string_view line,
                      const std::vector<std::string_view>& words) {
  unsigned checksum = 0;
  // The word count is tested before words[1] is read. The checksum must be eight characters, as
  // FormatReplay writes it, and is copied to a string because sscanf needs a terminated one.
  if (read.replay.state || read.Timed() || words.size() < 3 || words[1].size() != 8 ||
      std::sscanf(std::string(words[1]).c_str(), "%8x", &checksum) != 1) {
    return "one state before the keys: 'state CHECKSUM FILE'";
  }
  // The file is the rest of the line, blanks inside it included.
  std::string_view file = line.substr(words[2].data() - line.data());
  while (file.back() == ' ' || file.back() == '\t' || file.back() == '\r') file.remove_suffix(1);
  read.replay.state = ReplayState{std::string(file), checksum};
  return {};
}

std::string ReadRule(ReplayBeingRead& read, const std::vector<std::string_view>& words,
                     int lineNumber) {
  if (read.Timed()) return "a rule before the keys: 'rule NAME=VALUE'";
  if (words.size() != 2) {
    // Puts the line together again for the message, with one space between words: "rule a = 5" is
    // quoted whole, so the reader sees which blanks to remove.
    std::string given(words[0]);
    for (std::size_t w = 1; w < words.size(); ++w) given += " " + std::string(words[w]);
    return "'" + OneLineText(given) + "' is not 'rule NAME=VALUE': one setting, without blanks";
  }
  std::string fault;
  const auto setting = ParseRuleSetting(words[1], fault);
  if (!setting) return fault;
  // A second line of a rule would silently override the first.
  const auto earlier = std::find_if(read.ruleLines.begin(), read.ruleLines.end(),
                                    [&](const auto& seen) { return seen.first == setting->name; });
  if (earlier != read.ruleLines.end()) {
    return std::string(setting->name) + " is given twice, on line " +
           std::to_string(earlier->second) + " and here";
  }
  read.ruleLines.emplace_back(setting->name, lineNumber);
  // Changes just the named rule; the others keep the values that a new Replay starts with.
  ApplyRuleSetting(read.replay.rules, *setting);
  return {};
}

std::string ReadEnd(ReplayBeingRead& read, const std::vector<std::string_view>& words) {
  const auto end = words.size() == 2 ? PointOf(words[1]) : std::nullopt;
  if (!end) return "end takes one point, FRAME.STEP";
  // An end at the very point of the last key or change is accepted; only an earlier one is a
  // fault.
  if (read.Timed() && *end < *read.lastPoint) {
    // Chooses which of the two came last. With a key at 5.1, a change at 7.2 and the end at 6.1,
    // the last key lies before the last point, so the rule change is named; when both share the
    // last point, the key is.
    return read.replay.keys.empty() || read.replay.keys.back().point < *read.lastPoint
               ? "the end comes before the last rule change"
               : "the end comes before the last key";
  }
  // From here on ParseReplay refuses any line that is not blank or a comment.
  read.replay.end = end;
  return {};
}

// A rule changed at a point: 'FRAME.STEP rule NAME=VALUE'.
std::string ReadRuleChange(ReplayBeingRead& read, const RunPoint& at,
                           const std::vector<std::string_view>& words) {
  if (words.size() != 3) {
    return "a rule change is 'FRAME.STEP rule NAME=VALUE': one setting, without blanks";
  }
  std::string fault;
  const auto setting = ParseRuleSetting(words[2], fault);
  if (!setting) return fault;
  // The same rule may come up again at a later point, unlike among the starting rules, because its
  // value can change several times in a run.
  read.replay.ruleChanges.push_back({at, *setting});
  return {};
}

// A point and the keys first seen there, or the rule changed there.
std::string ReadKeys(ReplayBeingRead& read, const std::vector<std::string_view>& words) {
  std::vector<ReplayKey>& keys = read.replay.keys;
  const auto at = PointOf(words[0]);
  if (!at) return "'" + std::string(words[0]) + "' is not a point FRAME.STEP (step from 1)";
  if (words.size() < 2) return "a point without keys";
  // Equal points pass, which is needed because FormatReplay writes a rule change and the keys of
  // the same point on separate lines.
  if (read.Timed() && *at < *read.lastPoint) {
    return "points go forward: " + std::string(words[0]) + " comes after " +
           PointText(*read.lastPoint);
  }
  // Set before the line is known to be a rule change or keys, so both kinds count for the order
  // and for Timed.
  read.lastPoint = *at;
  if (words[1] == "rule") return ReadRuleChange(read, *at, words);
  // The keys of a line share its point and keep their order: "12.3 a b" gives two entries at 12.3,
  // a before b.
  for (std::size_t w = 1; w < words.size(); ++w) {
    const auto key = ParseKeyToken(words[w]);
    if (!key) return "'" + std::string(words[w]) + "' is not a key";
    keys.push_back(ReplayKey{*at, *key});
  }
  return {};
}

// The words are not empty, since ParseReplay skips blank lines. Whatever does not start with one
// of the four names is taken as a point, so a misspelt name is reported as not being a point.
std::string ReadLine(ReplayBeingRead& read, std::string_view line,
                     const std::vector<std::string_view>& words, int lineNumber) {
  if (words[0] == "seed") return ReadSeed(read, words);
  if (words[0] == "state") return ReadState(read, line, words);
  if (words[0] == "rule") return ReadRule(read, words, lineNumber);
  if (words[0] == "end") return ReadEnd(read, words);
  return ReadKeys(read, words);
}

bool IsHeader(const std::vector<std::string_view>& words) {
  return words.size() == 3 && words[0] == "zotlings" && words[1] == "replay" && words[2] == "1";
}

}  // namespace

std::optional<Replay> ParseReplay(std::string_view text, std::string& error) {
  ReplayBeingRead read;
  bool headerSeen = false;
  int lineNumber = 0;
  // Sees lineNumber by reference and so names the line being read at the time of the call. Its
  // empty result becomes the empty replay that is returned.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    const auto newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // Without a newline the rest of the text was the line, so a last line that is not ended is
    // still read and the loop then stops.
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    // Blank and comment lines count too, so the number in a fault matches the one an editor shows.
    ++lineNumber;
    const auto words = Words(line);
    if (words.empty() || words[0].starts_with('#')) continue;
    if (!headerSeen) {
      if (!IsHeader(words)) return fail("a replay starts with '" + std::string(kHeader) + "'");
      headerSeen = true;
      continue;
    }
    if (read.replay.end) return fail("nothing may follow the end");
    if (const std::string fault = ReadLine(read, line, words, lineNumber); !fault.empty()) {
      return fail(fault);
    }
  }
  if (!headerSeen) {
    lineNumber = 1;
    return fail("a replay starts with '" + std::string(kHeader) + "'");
  }
  if (!read.seedSeen) return fail("the seed is missing");
  return std::move(read.replay);
}

// The order of the parts follows what ParseReplay demands: header first, state and starting rules
// before any point, the end last.
std::string FormatReplay(const Replay& replay) {
  std::string out(kHeader);
  out +=
      "\n# Keys as --keys tokens, each at the point where the program first saw it: frames"
      "\n# begun so far, then the step since (each frame start, key check and pause is one)."
      "\nseed " +
      std::to_string(replay.seed) + "\n";
  if (replay.state) {
    char checksum[16];
    // Padded with zeros to eight digits, the length that ReadState insists on.
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(replay.state->checksum));
    out += "state " + std::string(checksum) + " " + replay.state->file + "\n";
  }
  for (const RuleSetting& setting : ChangedRules(replay.rules)) {
    out += "rule " + SettingText(setting) + "\n";
  }
  // Notes are written as comments, so reading the replay back drops them.
  for (const std::string& note : replay.notes) out += "# " + note + "\n";
  std::size_t c = 0;  // the next rule change, written before the keys of a later point
  // Writes the changes not yet written up to and including the point, or all that remain when
  // there is none. A change at the same point as a key therefore stands on the line before it.
  const auto changesUpTo = [&](std::optional<RunPoint> point) {
    for (; c < replay.ruleChanges.size() && (!point || replay.ruleChanges[c].point <= *point);
         ++c) {
      out += PointText(replay.ruleChanges[c].point) + " rule " +
             SettingText(replay.ruleChanges[c].setting) + "\n";
    }
  };
  // The loop has no step of its own: the inner one moves k past the keys that share a point, at
  // least one each time. Keys at 4.1, 4.1 and 6.2 make two lines.
  for (std::size_t k = 0; k < replay.keys.size();) {
    const RunPoint at = replay.keys[k].point;
    changesUpTo(at);
    out += PointText(at);
    for (; k < replay.keys.size() && replay.keys[k].point == at; ++k) {
      out += " " + KeyToken(replay.keys[k].key);
    }
    out += "\n";
  }
  // Changes later than the last key have no key line to bring them out, so they are written here.
  changesUpTo(std::nullopt);
  if (replay.end) out += "end " + PointText(*replay.end) + "\n";
  return out;
}

// Replaces whatever an earlier replay left in the queues. The seed, state and starting rules are
// not taken over here.
void ReplayPlayer::Start(const Replay& replay) {
  toPlay_.assign(replay.keys.begin(), replay.keys.end());
  changesToPlay_.assign(replay.ruleChanges.begin(), replay.ruleChanges.end());
  end_ = replay.end;
}

// Needs a key in the queue; both callers test for that. The key is removed before it is typed, so
// it is no longer in the queue while TypeKey runs.
void ReplayPlayer::PlayNextKey() {
  const Keystroke key = toPlay_.front().key;
  toPlay_.pop_front();
  TypeKey(key);
}

// Stops at the first key that is not due yet, so a key out of order behind it would be held back
// too.
void ReplayPlayer::ReleaseDue(const RunPoint& now) {
  while (!toPlay_.empty() && toPlay_.front().point <= now) PlayNextKey();
}

// Plays the front key whatever its point, even when that lies ahead, and returns false when no key
// is left.
bool ReplayPlayer::ReleaseNextNow() {
  if (toPlay_.empty()) return false;
  PlayNextKey();
  return true;
}

// Empties the key queue but leaves the rule changes and the end as they are. PlayFirst can put the
// keys back.
std::vector<ReplayKey> ReplayPlayer::TakePending() {
  std::vector<ReplayKey> pending(toPlay_.begin(), toPlay_.end());
  toPlay_.clear();
  return pending;
}

// Puts the keys ahead of the queue in the order given. They must not lie later than the first key
// already there, or ReleaseDue would release them late.
void ReplayPlayer::PlayFirst(std::vector<ReplayKey> keys) {
  toPlay_.insert(toPlay_.begin(), keys.begin(), keys.end());
}

// Gives one change per call, so a caller wanting all that are due asks until nothing comes back. A
// change at exactly this point is due.
std::optional<ReplayRuleChange> ReplayPlayer::NextRuleChangeDue(const RunPoint& now) {
  if (changesToPlay_.empty() || now < changesToPlay_.front().point) return std::nullopt;
  // A copy, because the front element is gone after the pop.
  const ReplayRuleChange change = changesToPlay_.front();
  changesToPlay_.pop_front();
  return change;
}

std::vector<ReplayRuleChange> ReplayPlayer::TakePendingRuleChanges() {
  std::vector<ReplayRuleChange> pending(changesToPlay_.begin(), changesToPlay_.end());
  changesToPlay_.clear();
  return pending;
}

// The same rule holds as for PlayFirst: the changes must not lie later than the first one still
// queued.
void ReplayPlayer::PlayRuleChangesFirst(const std::vector<ReplayRuleChange>& changes) {
  changesToPlay_.insert(changesToPlay_.begin(), changes.begin(), changes.end());
}

// Reports the end once: it is cleared as it is reported, so later calls return false.
bool ReplayPlayer::EndReached(const RunPoint& now) {
  if (!end_ || now < *end_) return false;
  end_.reset();
  return true;
}

// Keys typed since the last keyboard call get their point here, when the program can first see
// them, and not when they were typed.
void ReplayRecorder::KeyboardCallBegins(const RunPoint& now) {
  insideKeyboardCall_ = true;
  for (const Keystroke& key : unseen_) saved_.keys.push_back(ReplayKey{now, key});
  unseen_.clear();
}

void ReplayRecorder::KeyTyped(const RunPoint& now, const Keystroke& key) {
  if (!saving_) return;
  // During a keyboard call the program can see the key at once, so it gets the present point;
  // otherwise it waits in unseen_ for the next call.
  if (insideKeyboardCall_) {
    saved_.keys.push_back(ReplayKey{now, key});
  } else {
    unseen_.push_back(key);
  }
}

// The first stop counts; a later one does not move an end already set.
void ReplayRecorder::StopFromOutside(const RunPoint& now) {
  if (saving_ && !saved_.end) saved_.end = now;
}

void ReplayRecorder::ModeOpened(const RunPoint& now, int width, int height, int colours) {
  if (saving_) {
    saved_.notes.push_back(PointText(now) + ": " + std::to_string(width) + "x" +
                           std::to_string(height) + ", " + std::to_string(colours) + " colours");
    // Runs parallel to the notes, one point for each, so that TakeKeysAfter can remove both
    // together. A note added without its point would break that pairing.
    notePoints_.push_back(now);
  }
}

void ReplayRecorder::StateLoaded(const ReplayState& state) {
  if (saving_) saved_.state = state;
}

std::vector<ReplayKey> ReplayRecorder::TakeKeysAfter(const RunPoint& point) {
  // A key at the point itself stays. With keys at 2.1, 5.1 and 5.3 and the point 5.1, only 5.3 is
  // taken; as the keys are in order, everything from the first later one on belongs to the tail.
  const auto after = std::find_if(saved_.keys.begin(), saved_.keys.end(),
                                  [&](const ReplayKey& key) { return point < key.point; });
  std::vector<ReplayKey> taken(after, saved_.keys.end());
  saved_.keys.erase(after, saved_.keys.end());
  // Notes of modes opened after the point go as well, but they are not handed back.
  while (!notePoints_.empty() && point < notePoints_.back()) {
    notePoints_.pop_back();
    saved_.notes.pop_back();
  }
  // Keys typed but not yet seen have no point, so they are dropped and are not among the keys
  // returned.
  unseen_.clear();
  return taken;
}

// Cuts the changes as TakeKeysAfter cuts the keys: one at the point itself stays, and the later
// ones are removed and handed back in order.
std::vector<ReplayRuleChange> ReplayRecorder::TakeRuleChangesAfter(const RunPoint& point) {
  auto& changes = saved_.ruleChanges;
  const auto after = std::find_if(changes.begin(), changes.end(),
                                  [&](const ReplayRuleChange& c) { return point < c.point; });
  std::vector<ReplayRuleChange> taken(after, changes.end());
  changes.erase(after, changes.end());
  return taken;
}

// Returns a copy with the given seed, so recording can go on and the replay can be asked for
// again.
Replay ReplayRecorder::Saved(std::uint32_t seed) const {
  Replay replay = saved_;
  replay.seed = seed;
  return replay;
}

}  // namespace zot
