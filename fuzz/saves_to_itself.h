#pragma once
// A state that was loaded must save again to the very same state: the platform's part as
// the state gave it, and the program's as the program keeps it.
#include <algorithm>
#include <string>

#include "common/rule_settings_json.h"
#include "port/states/state_file.h"
#include "shell/program_state.h"

namespace zot {

inline bool SameScreen(const GraphicsScreen& a, const GraphicsScreen& b) {
  return a.open == b.open && a.driver == b.driver && a.mode == b.mode && a.width == b.width &&
         a.height == b.height && a.colours == b.colours && a.pixels == b.pixels &&
         std::equal(&a.palette[0][0], &a.palette[0][0] + 256 * 3, &b.palette[0][0]);
}

// The world's rules that a state's program part names: the original's where it names none.
inline WorldRules RulesOf(const nlohmann::ordered_json& program) {
  WorldRules rules;
  if (!program.contains(kRulesField)) return rules;
  std::string error;
  const auto settings = ReadRuleSettings(program.at(kRulesField), error);
  if (!settings) __builtin_trap();
  for (const RuleSetting& setting : *settings) ApplyRuleSetting(rules, setting);
  return rules;
}

// Stops the run when the state loaded, now in place, does not save to itself.
inline void CheckSavesToItself(const SavedState& loaded) {
  SavedState again = CaptureState(loaded.frames, KeepProgramState);
  std::string bytes, error;
  if (!EncodeStateFile(again, bytes, error)) __builtin_trap();
  const auto reread = DecodeStateFile(bytes, error);
  if (!reread || reread->frames != loaded.frames || reread->randSeed != loaded.randSeed ||
      !SameScreen(reread->screen, loaded.screen) || reread->program != again.program ||
      !(reread->keyboard == loaded.keyboard) ||
      !(RulesOf(reread->program) == RulesOf(loaded.program))) {
    __builtin_trap();
  }
}

}  // namespace zot
