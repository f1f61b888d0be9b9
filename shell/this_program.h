// The program that both entries (the desktop's and the page's) hand to the session: its run,
// its state for the dump and saved states, its world's figures, rules and Zotlings.
#pragma once

#include "port/run/session.h"
#include "shell/live_zotlings.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "shell/world.h"
#include "shell/world_figures.h"
#include "shell/zotling_looks.h"
#include "sim/creature_world.h"
#include "sim/tick.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"

namespace zot {

// The speed and the watched Zotling, which the status line names when going back changes them.
inline PlayerSettings PlayerSettingsNow() {
  return {Creatures().TickDelay, Creatures().WatchedZotling};
}

inline Program ThisProgram() {
  return {MakeWorld,         RunProgram,       DumpProgramState,
          ReadWorldFigures,  KeepProgramState, LoadProgramState,
          ResumeProgram,     SetWorldRules,    WorldRulesNow,
          PlayerSettingsNow, ReadLiveZotlings, {CountLiveZotlings, LookAtZotling}};
}

}  // namespace zot
