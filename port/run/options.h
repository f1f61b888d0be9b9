#pragma once
// The command line. With no arguments the program runs exactly as the original did.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/rules.h"
#include "port/displays/display_backend.h"
#include "port/run/replay.h"
#include "port/states/state_file.h"
#include "port/text/exit_codes.h"
#include "port/text/key_script.h"
#include "port/text/rule_text.h"

namespace zot {

struct Options {
  bool headless = false;
  std::optional<std::uint32_t> seed;
  KeyScript keys;
  long long frames = -1;  // negative: no limit
  std::string screenshot;
  std::string text;
  std::string dump;
  std::string record;
  std::string stats;
  std::string plot;
  long long recordEvery = 1;
  std::string lineage;   // --lineage: every Zotling that lived, at the end
  std::string zotlings;  // --zotlings: every live Zotling at every Nth frame's end
  long long zotlingsEvery = 1;
  std::string dynasties;  // --dynasties: the founders' lines' shares over the run (SVG)
  std::string saveReplay;
  std::optional<Replay> replay;
  std::string saveState;
  std::optional<SavedState> loadState;  // read and checked but for the program's part
  std::string loadStatePath;
  WindowSettings window;    // how the window starts
  bool keepReplay = false;  // the page's: the session's replay may be asked for at any time
  long long historyMemoryMib = 256;  // the history's budget; 0: no history
  // The rules given, a rules file's first, then --rule's: a later one overrides an earlier.
  // They apply over those of a loaded state; a replay's must agree with them.
  std::vector<RuleSetting> rules;
  // --rule-from, in the order given: each at the boundary its frame names, whatever the key
  // script does before it.
  std::vector<RuleChangeAt> ruleChanges;
};

// Fills options from the command line. Returns the exit code when the program should
// stop right away (after --help, or with a message on standard error for bad use).
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options);
// The same for the web page, whose address gives --seed, --keys, --frames and --rule, and a
// replay to play as --replay-text.
std::optional<int> ParsePageOptions(int argc, const char* const* argv, Options& options);
// Why a replay of so many bytes is none the program plays, as --replay says it ("too large
// for a replay"), or nothing: the page's Play replay asks before it keeps the file.
std::optional<std::string> ReplaySizeFault(std::uintmax_t bytes);

}  // namespace zot
