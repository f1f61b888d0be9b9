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
#include "shell/this_program.h"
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
// The --lineage text of the session so far: every Zotling that lived, with its parent.
EMSCRIPTEN_KEEPALIVE const char* zotlings_lineage() {
  answer = session != nullptr ? session->LineageText() : "";
  return answer.c_str();
}
// The replay of the session so far, or nothing when a state was loaded in it.
EMSCRIPTEN_KEEPALIVE const char* zotlings_replay() {
  answer = session == nullptr || session->StateLoadedByUser()
               ? ""
               : zot::FormatReplay(session->SavedReplay());
  return answer.c_str();
}
// The rules from the next frame on, in the table's order, each with its original and range:
// [{"name": "HungerPerPass", "value": 1, "original": 1, "low": 0, "high": 32767}, ...].
EMSCRIPTEN_KEEPALIVE const char* zotlings_rules() {
  const zot::WorldRules rules = session != nullptr ? session->RulesAhead() : zot::WorldRules{};
  answer = "[";
  for (const zot::WorldRule& rule : zot::kWorldRules) {
    answer += std::string(answer.size() > 1 ? ", " : "") + "{\"name\": \"" +
              std::string(rule.name) + "\", \"value\": " + std::to_string(rules.*rule.field) +
              ", \"original\": " + std::to_string(rule.original) +
              ", \"low\": " + std::to_string(rule.low) +
              ", \"high\": " + std::to_string(rule.high) + "}";
  }
  answer += "]";
  return answer.c_str();
}

// Whether a Zotling of the number lived in the session: the inspector's answer at once.
EMSCRIPTEN_KEEPALIVE int zotlings_zotling_lived(double number) {
  return session != nullptr && number >= 1 && number < 1e15 &&
         session->ZotlingLived(static_cast<long long>(number));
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
    session = new zot::Session(std::move(options), zot::ThisProgram(),
                               [](std::string&) { return zot::MakeWebDisplay(); });
    session->KeepZotlingBook();  // the page's inspector follows its numbers
    return session->Run();
  } catch (const std::bad_alloc&) {
    std::cerr << "zotlings: " << zot::HeapErrorText() << "\n";
    zot::MakeWebDisplay()->ProgramEnded(zot::kExitHeapFailure);
    return zot::kExitHeapFailure;
  }
}
