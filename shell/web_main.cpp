// Zotlings in a web page: the program entry. The page's address is the command line:
// ?seed=N&keys=SCRIPT&frames=N arrive here as --seed, --keys and --frames, and a replay
// to play as --replay-text. The session runs the program with the page as its display, and
// keeps the world's figures in its history for the page's timeline.
#include <emscripten.h>

#include <iostream>
#include <new>
#include <string>

#include "gfx/runtime.h"
#include "port/displays/web_display.h"
#include "port/run/options.h"
#include "port/run/session.h"
#include "shell/live_zotlings.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "shell/world_figures.h"
#include "sim/world_rules.h"

namespace {

// The page asks the session for its dump and replay at any time, even after the program
// ended: it lives as long as the page.
zot::Session* session = nullptr;
std::string answer;

}  // namespace

extern "C" {
// The same JSON text that --dump writes, for the run as it is now.
EMSCRIPTEN_KEEPALIVE const char* zotlings_dump() {
  answer = session != nullptr ? session->DumpText() : "";
  return answer.c_str();
}
// The replay of the session so far, or nothing when a state was loaded in it.
EMSCRIPTEN_KEEPALIVE const char* zotlings_replay() {
  answer = session == nullptr || session->StateLoadedByUser()
               ? ""
               : zot::FormatReplay(session->SavedReplay());
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE double zotlings_frames_begun() {
  return session != nullptr ? static_cast<double>(session->frames.Begun()) : 0;
}
}

// Memory that cannot be had outside the run itself ends the program as a heap block that the
// program cannot have does, on the console, and never through std::terminate.
int main(int argc, char** argv) {
  try {
    zot::Options options;
    if (const auto exitCode = zot::ParsePageOptions(argc, argv, options)) {
      zot::MakeWebDisplay()->ProgramEnded(*exitCode);
      return *exitCode;
    }
    session = new zot::Session(std::move(options),
                               {zot::RunProgram, zot::DumpProgramState, zot::ReadWorldFigures,
                                zot::KeepProgramState, zot::LoadProgramState, zot::ResumeProgram,
                                zot::SetWorldRules, zot::WorldRulesNow, zot::ReadLiveZotlings},
                               [](std::string&) { return zot::MakeWebDisplay(); });
    return session->Run();
  } catch (const std::bad_alloc&) {
    std::cerr << "zotlings: " << zot::HeapErrorText() << "\n";
    zot::MakeWebDisplay()->ProgramEnded(zot::kExitHeapFailure);
    return zot::kExitHeapFailure;
  }
}
