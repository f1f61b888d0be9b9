#pragma once
// A world of the program for another program to hold: made from a seed, the title's choice
// and rules, or from a saved state, it plays frames when asked and answers what the command
// line's outputs would tell of the run so far. Each world runs the program's session on a
// thread of its own and touches its state from there alone (port/library/world_control.h).
// Its calls throw, never write to standard error, never end the process nor catch its
// signals: WorldInputError for input refused, WorldEndedError once the program has ended,
// WorldWriteError for a file that could not be written (port/library/world_errors.h).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gfx/rules.h"
#include "port/library/world_control.h"
#include "port/library/world_errors.h"
#include "port/run/options.h"

namespace zot {

class Session;
class WorldGate;

// What a world starts from: the world of --headless --seed S --keys MODE with a --rule for
// each of rules, or with a state, that of --load-state over which the rules apply.
struct WorldStart {
  std::optional<std::uint32_t> seed;  // none: a seed of the program's own choosing
  int mode = 1;                       // the title's choice, 1 or 2
  std::vector<std::string> rules;     // NAME=VALUE each, as --rule takes them
  std::optional<std::string> statePath;
  std::optional<std::string> stateBytes;  // a state file's bytes, in place of a path
};

// The screen as --screenshot pictures it: colour numbers row by row, and the colours.
struct WorldScreen {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::vector<std::array<std::uint8_t, 3>> palette;  // red, green, blue, 0 to 255
};

class EmbeddedWorld {
 public:
  explicit EmbeddedWorld(const WorldStart& start);
  ~EmbeddedWorld();
  EmbeddedWorld(const EmbeddedWorld&) = delete;
  EmbeddedWorld& operator=(const EmbeddedWorld&) = delete;

  // Plays so many frames, as --frames does from here. keepGoing, when given, is asked on
  // the caller's thread every so often: false stops at the next frame boundary, and Step
  // gives false. A program that ends on the way ends the step; a world whose program has
  // ended plays no more.
  bool Step(long long frames, const std::function<bool()>& keepGoing = {});
  // The frames begun, as the dump counts them.
  long long Frame();
  bool Ended() const { return control_.Ended(); }
  int ExitCode() const { return control_.ExitCode(); }

  WorldScreen Screen();
  // The --zotlings rows of the live Zotlings now, the header first.
  std::string ZotlingsCsv();
  // The --stats text and the --lineage text of the session so far.
  std::string FiguresCsv();
  std::string LineageCsv();
  // The rules the world is played by now.
  WorldRules Rules();
  // As the key script's rule:NAME=VALUE, typed now: from the next frame on.
  void SetRule(std::string_view name, std::string_view value);
  // A key script, as --keys, its first keys at the next frame's start (after what is left
  // of an earlier one).
  void TypeKeys(std::string_view script);
  // As the key script's goto:F: the world stands at the frame gone to, from which the next
  // step plays on.
  void GoTo(long long frame);
  // What --dump writes.
  std::string DumpText();
  // The bytes --save-state writes, and the file.
  std::string StateBytes();
  void SaveState(const std::string& path);

 private:
  void RunSession(Options options);
  // Runs the task on the world's thread; with a program that ended, only when it reads.
  void OnItsThread(const std::function<void()>& task);
  void WhilePlayable(const std::function<void()>& task);

  WorldControl control_;
  // The world's thread's alone, while its session lives.
  Session* session_ = nullptr;
  WorldGate* gate_ = nullptr;
  std::thread thread_;
};

}  // namespace zot
