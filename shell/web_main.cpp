// Zotlings in a web page: the program entry. The page's address is the command line:
// ?seed=N&keys=SCRIPT&frames=N arrive here as --seed, --keys and --frames, and a replay
// to play, kept by the page over its reload, as --replay-text. The session runs the program
// with the page as its display, and keeps the world's figures in its history for the page's
// timeline.
#include <emscripten.h>

#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/whole_number.h"
#include "gfx/runtime.h"
#include "port/displays/web_display.h"
#include "port/displays/web_inspector.h"
#include "port/displays/web_rules.h"
#include "port/run/options.h"
#include "port/run/session.h"
#include "port/text/rule_text.h"
#include "shell/this_program.h"
#include "sim/world_rules.h"

// The replay the page kept for this load (Play replay): its length in bytes, or -1 for none;
// then its bytes, copied into the program's memory.
EM_JS(double, zotlings_kept_replay_size, (), {
  const replay = Module.zotlingsPage.keptReplay;
  return replay ? replay.length : -1;
});
EM_JS(void, zotlings_take_kept_replay, (char* bytes), {
  HEAPU8.set(Module.zotlingsPage.keptReplay, bytes);
  Module.zotlingsPage.keptReplay = null;
});

namespace {

// The page asks the session for its dump and replay at any time, even after the program
// ended: it lives as long as the page.
zot::Session* session = nullptr;
bool programEnded = false;
std::string answer;

// The page's arguments, and the replay the page kept after them, in memory: the arguments
// the page starts the program with go on its stack, which a replay of megabytes overflows.
std::vector<std::string> PageArguments(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const double size = zotlings_kept_replay_size();
  if (size >= 0) {
    std::string replay(static_cast<std::size_t>(size), '\0');
    zotlings_take_kept_replay(replay.data());
    arguments.push_back("--replay-text");
    arguments.push_back(std::move(replay));
  }
  return arguments;
}

// A value handed to window.zotlings.setRule or inspect, as page.js hands it over: its text,
// and what the text is (numbered as page.js numbers them).
enum PageValueKind { kOtherValue = 0, kTextValue = 1, kWholeNumberValue = 2 };

// The whole number's digits, when the value gives one: a text of decimal digits, as the
// program's texts give whole numbers, or a whole Number, as JavaScript writes it (one of
// 10^21 or more as 1e+21, beyond every range).
std::optional<std::string> DigitsOf(std::string_view text, int kind) {
  if (kind == kWholeNumberValue || (kind == kTextValue && zot::IsSignedWholeNumber(text))) {
    return std::string(text);
  }
  return std::nullopt;
}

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
  zot::WorldRules rules = session != nullptr ? session->RulesAhead() : zot::WorldRules{};
  if (!programEnded) zot::ApplyRuleChangesAskedFromPage(rules);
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

// window.zotlings.setRule: the rule of that number in the table, to the value of so many
// bytes of text; the fault, in the words of a --rule's, or an empty text when the change is
// asked for. A replay's rules are its own, and an ended program's stay.
EMSCRIPTEN_KEEPALIVE const char* zotlings_set_rule(int rule, const char* text, int length,
                                                   int kind) {
  answer.clear();
  const std::string_view value(text, static_cast<std::size_t>(length));
  if (rule < 0 || rule >= static_cast<int>(std::size(zot::kWorldRules))) {
    answer = "no such rule";
  } else if (programEnded || session == nullptr) {
    answer = "the rules cannot change: the program has ended";
  } else if (session->ReplayPlays()) {
    answer = "the rules cannot change while a replay plays";
  } else if (const auto setting =
                 zot::CheckRuleText(zot::kWorldRules[rule].name, DigitsOf(value, kind),
                                    zot::QuotedRuleValue(value), answer)) {
    zot::AskRuleChangeFromPage(*setting);
  }
  return answer.c_str();
}

// window.zotlings.inspect: the Zotling of the number the value of so many bytes gives, asked
// of the inspector when one of that number lived in the session; the answer otherwise, or an
// empty text.
EMSCRIPTEN_KEEPALIVE const char* zotlings_inspect(const char* text, int length, int kind) {
  answer.clear();
  const std::string_view value(text, static_cast<std::size_t>(length));
  const auto digits = DigitsOf(value, kind);
  const auto number = digits ? zot::SignedWholeNumber(*digits) : std::nullopt;
  if (programEnded || session == nullptr) {
    answer = "the program has ended: no Zotling can be selected";
  } else if (number && session->ZotlingLived(*number)) {
    zot::AskInspector({zot::InspectorAsk::Kind::Number, 0, 0, 0, *number});
  } else {
    answer = zot::NeverLivedAnswer(zot::OneLineText(value));
  }
  return answer.c_str();
}

// Play replay: why a file of so many bytes is no replay to keep for the next load, or nothing.
EMSCRIPTEN_KEEPALIVE const char* zotlings_replay_size_fault(double bytes) {
  answer = zot::ReplaySizeFault(static_cast<std::uintmax_t>(bytes)).value_or("");
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE double zotlings_frames_begun() {
  return session != nullptr ? static_cast<double>(session->frames.Begun()) : 0;
}
}

// Memory that cannot be had outside the run itself ends the program as a heap block that the
// program cannot have does, on the console, and never through std::terminate.
int main(int argc, char** argv) {
  int code = zot::kExitOk;
  try {
    const std::vector<std::string> arguments = PageArguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    zot::Options options;
    if (const auto exitCode =
            zot::ParsePageOptions(static_cast<int>(pointers.size()), pointers.data(), options)) {
      zot::MakeWebDisplay()->ProgramEnded(*exitCode);
      code = *exitCode;
    } else {
      session = new zot::Session(std::move(options), zot::ThisProgram(),
                                 [](std::string&) { return zot::MakeWebDisplay(); });
      session->KeepZotlingBook();  // the page's inspector follows its numbers
      code = session->Run();
    }
  } catch (const std::bad_alloc&) {
    std::cerr << "zotlings: " << zot::HeapErrorText() << "\n";
    zot::MakeWebDisplay()->ProgramEnded(zot::kExitHeapFailure);
    code = zot::kExitHeapFailure;
  }
  programEnded = true;  // the page's calls answer so from now on
  return code;
}
