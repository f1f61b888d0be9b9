#include "port/run/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>

#include "port/outputs/output_files.h"
#include "port/run/history_navigation.h"
#include "port/states/state_file.h"
#include "port/text/command_line.h"
#include "port/text/input_file.h"
#include "port/text/rule_text.h"
#include "port/text/whole_number_option.h"

namespace zot {

namespace {
// The output files of the command line, each with its option: they are checked together
// before the run, each writable and no two on one file.
struct OutputFileOption {
  const char* name;
  std::string Options::*path;
};
constexpr OutputFileOption kOutputFileOptions[] = {
    {"--screenshot", &Options::screenshot},
    {"--text", &Options::text},
    {"--dump", &Options::dump},
    {"--record", &Options::record},
    {"--stats", &Options::stats},
    {"--plot", &Options::plot},
    {"--save-replay", &Options::saveReplay},
    {"--save-state", &Options::saveState},
    {"--lineage", &Options::lineage},
    {"--zotlings", &Options::zotlings},
    {"--dynasties", &Options::dynasties},
};

// Adds the option of an output file, named as the table names it.
CLI::Option* AddOutputFile(CLI::App& app, Options& options, std::string Options::*path,
                           const std::string& help) {
  const auto* option = std::find_if(std::begin(kOutputFileOptions), std::end(kOutputFileOptions),
                                    [path](const OutputFileOption& o) { return o.path == path; });
  return app.add_option(option->name, options.*path, help)->type_name("FILE");
}

// The most main-loop frames a run may be given.
constexpr long long kMostFrames = 1'000'000'000'000LL;

// Replays are small: a longer file is not one.
constexpr std::uintmax_t kMaxReplayBytes = 64 * 1024 * 1024;

// The options that make a world, the desktop's and the page's alike, as given.
struct WorldOptions {
  // Wider than the 32 bits of Options::seed: the option's range check limits it to 4294967295, so
  // the narrowing in Parse loses nothing.
  std::uint64_t seed = 0;
  std::string keys;
  std::vector<std::string> rules;
  // Kept to ask after parsing whether the option was given, since a seed of 0 looks the same as
  // none. The parser owns the option, so the pointer is good only as long as the CommandLine
  // lives.
  CLI::Option* seedOption = nullptr;
  CLI::Option* keysOption = nullptr;
};

void AddWorldOptions(CommandLine& line, Options& options, WorldOptions& world) {
  world.seedOption =
      line.App()
          .add_option("--seed", world.seed, "Seed the random generator with N (0 to 4294967295)")
          ->check(WholeNumberIn(std::uint64_t{0}, std::uint64_t{4294967295ULL}))
          ->type_name("N");
  world.keysOption = line.AddKeys(world.keys, "Type this key script (tokens below)");
  line.AddFrames(options.frames, 0, kMostFrames,
                 "End with code 0 once N main-loop frames have run");
  // Each --rule takes the words after it too, up to the next option.
  line.AddRule(world.rules, "NAME=VALUE", "Play the world by another value of a rule (repeatable)")
      ->expected(1)
      ->take_all();
}

// Parses the command line into the line's options, the world's into options; the exit code
// when the program is to stop right away.
std::optional<int> Parse(CommandLine& line, int argc, const char* const* argv,
                         const WorldOptions& world, Options& options) {
  if (const auto code = line.Parse(argc, argv)) return code;
  if (*world.seedOption) {
    options.seed = static_cast<std::uint32_t>(world.seed);
  }
  if (*world.keysOption) {
    std::string error;
    auto script = ReadKeysOption(world.keys, error);
    if (!script) return line.Refuse(error);
    options.keys = std::move(*script);
  }
  for (const std::string& text : world.rules) {
    std::string error;
    const auto setting = ReadRuleOption(text, error);
    if (!setting) return line.Refuse(error);
    const auto named = [&](const RuleSetting& earlier) { return earlier.name == setting->name; };
    if (std::any_of(options.rules.begin(), options.rules.end(), named)) {
      return line.Refuse(RuleGivenTwice(setting->name));
    }
    options.rules.push_back(*setting);
  }
  return std::nullopt;
}

// A replay plays back only by the rules it was played by.
bool RulesAgreeWithReplay(const Options& options, std::string& error) {
  // Needs options.replay to be set and each name to be a known rule, since neither is tested here.
  // The comparison is with the rules at the replay's start; rule changes made during it are not
  // looked at.
  for (const RuleSetting& setting : options.rules) {
    const WorldRule& rule = *FindWorldRule(setting.name);
    // The rule holds a pointer to its member, so the same line reads whichever rule the setting
    // names.
    const std::int16_t played = options.replay->rules.*rule.field;
    if (played != setting.value) {
      error = SettingText(setting) + ": the replay was played by " +
              SettingText({setting.name, played});
      return false;
    }
  }
  return true;
}

constexpr const char* kReplayKind = "a replay";

bool ReadReplay(const std::string& path, Options& options, std::string& error) {
  const auto text = ReadInputFile(path, kMaxReplayBytes, kReplayKind, error);
  if (!text) return false;
  options.replay = ParseReplay(*text, error);
  if (!options.replay || !options.replay->state) {
    return options.replay.has_value();
  }
  const ReplayState& wanted = *options.replay->state;
  std::string stateError;
  options.loadState = ReadStateFile(wanted.file, stateError);
  if (!options.loadState) {
    error = "its state " + stateError;
    return false;
  }
  if (options.loadState->checksum != wanted.checksum) {
    char checksums[64];
    std::snprintf(checksums, sizeof checksums, "(checksum %08x, not %08x)",
                  static_cast<unsigned>(options.loadState->checksum),
                  static_cast<unsigned>(wanted.checksum));
    error = wanted.file + " is not the state it starts from " + checksums;
    return false;
  }
  options.loadStatePath = wanted.file;
  return true;
}

constexpr const char* kDescription =
    "Zotlings: one-pixel creatures live, eat, mate, fight and die on a field where food "
    "grows.\nWith no options the program starts in a window at its title screen.";

// The help's layout, and its lines after the options.
void LayOutProgramHelp(CommandLine& line) {
  // The lines are broken by hand, so added text must bring its own line ends. The history step
  // comes from its constant, so the help follows a change of it; the key names and tokens are
  // plain text and must be kept in step by hand.
  line.LayOutHelp(
      ExitCodesHelp(kProgramExitCodes) +
      "Key script tokens: a single character; esc space enter tab backspace; left right up\n"
      "down home end pgup pgdn ins del f1..f10; code:N (one byte); ext:N (extended key N);\n"
      "wait:N (N frames run); back:N (N frames back in the history); goto:F (to frame F);\n"
      "rule:NAME=VALUE (a rule of the world changed from the next frame on).\n"
      "Window keys, never seen by the program: Alt+Enter full screen, F11 4:3 picture or square\n"
      "pixels, Shift+F11 integer scaling, F12 screenshot (zotlings-0001.png and on, in the\n"
      "working directory), F5 save the state at the next frame (zotlings-0001.state.png and\n"
      "on, in the working directory), F9 load the newest of those. F2 the session's timeline\n"
      "under the picture (a click or a drag on it goes to that frame), F3 back " +
      std::to_string(kHistoryStepFrames) +
      " frames (held,\n"
      "on back), F4 forward " +
      std::to_string(kHistoryStepFrames) +
      " frames, F6 play on from a frame gone to, F7 the rules\n"
      "panel (its keys and the mouse change a rule from the next frame on).\n"
      "Replays: --save-replay FILE keeps any run, in the window or not, as its seed and keys;\n"
      "--replay FILE plays it back exactly, in the window or with --headless.\n"
      "States: --save-state FILE keeps the world a run ends in, as a PNG picture of it;\n"
      "--load-state FILE goes on from there, exactly as if the run had never stopped.\n"
      "Rules: --rule NAME=VALUE changes a rule of the world (docs/rules.md lists them), over\n"
      "the rules of --rules FILE (NAME = VALUE lines, TOML, or a JSON object) and of a loaded\n"
      "state; replays and states keep the rules they were played by.\n"
      "Batches: zotlings batch runs many seeded worlds at once; zotlings batch --help.");
}

// The files the run starts from, and the rule changes at frames, as given.
struct InputFiles {
  std::string replay;
  std::string loadState;
  std::string rules;
  std::vector<std::string> ruleFrom;  // each FRAME:NAME=VALUE
  // Needed for --load-state to exclude it and to tell whether a replay was given; the other two
  // files are recognised by a path that is not empty.
  CLI::Option* replayOption = nullptr;
};

void AddDisplayOptions(CLI::App& app, Options& options) {
  app.add_flag("--headless", options.headless, "Run without a window; keys from --keys only");
  app.add_flag("--fullscreen", options.window.fullscreen,
               "Start the window full screen (Alt+Enter)");
  app.add_flag("--square-pixels", options.window.squarePixels,
               "Square pixels instead of a 4:3 picture (F11)");
  app.add_flag("--integer-scale", options.window.integerScale,
               "Scale the picture by whole numbers only (Shift+F11)");
}

void AddOutputOptions(CLI::App& app, Options& options) {
  AddOutputFile(app, options, &Options::screenshot, "At the end, write a PNG of the screen");
  AddOutputFile(app, options, &Options::text, "At the end, write the text screen as UTF-8");
  AddOutputFile(app, options, &Options::dump, "At the end, write the program's state as JSON");
  AddOutputFile(app, options, &Options::record, "Record the run as an animated GIF");
  app.add_option("--record-every", options.recordEvery,
                 "With --record, one picture every N frames (default 1)")
      ->check(WholeNumberIn(1LL, 1'000'000'000LL))
      ->type_name("N");
  AddOutputFile(app, options, &Options::stats, "Write every frame's figures as CSV");
  AddOutputFile(app, options, &Options::plot,
                "At the end, draw population and food over time (SVG)");
  AddOutputFile(app, options, &Options::lineage,
                "At the end, write every Zotling that lived, with its parent, as CSV");
  AddOutputFile(app, options, &Options::zotlings, "Write every live Zotling's fields as CSV");
  app.add_option("--zotlings-every", options.zotlingsEvery,
                 "With --zotlings, the Zotlings of every Nth frame (default 1)")
      ->check(WholeNumberIn(1LL, 1'000'000'000LL))
      ->type_name("N");
  AddOutputFile(app, options, &Options::dynasties,
                "At the end, draw the shares of the first Zotlings' lines over time (SVG)");
}

void AddReplayAndStateOptions(CLI::App& app, Options& options, const WorldOptions& world,
                              InputFiles& files) {
  AddOutputFile(app, options, &Options::saveReplay,
                "At the end, however the run ends, write its replay");
  files.replayOption =
      app.add_option("--replay", files.replay, "Play a replay back (not with --keys or --seed)")
          ->excludes(world.keysOption)
          ->excludes(world.seedOption)
          ->type_name("FILE");
  AddOutputFile(app, options, &Options::saveState,
                "At the end, inside a world, write its state as a PNG");
  app.add_option("--load-state", files.loadState, "Start inside the world of a saved state")
      ->excludes(files.replayOption)
      ->type_name("FILE");
}

// The rules file, the replay and the state the run starts from, read and checked.
std::optional<int> ReadInputFiles(const CommandLine& line, const InputFiles& files,
                                  Options& options) {
  // The rules file comes first so that the agreement check after the replay sees its settings
  // together with those of --rule.
  if (!files.rules.empty()) {
    std::string error;
    auto settings = ReadRulesFileOption(files.rules, error);
    if (!settings) return line.Refuse(error);
    // Before any --rule's, which override them.
    options.rules.insert(options.rules.begin(), settings->begin(), settings->end());
  }
  if (*files.replayOption) {
    std::string error;
    if (!ReadReplay(files.replay, options, error)) {
      return line.Refuse("--replay " + files.replay + ": " + error);
    }
    // Checked once the replay is read, because its rules are what the settings are compared with.
    if (!RulesAgreeWithReplay(options, error)) return line.Refuse("--rule " + error);
  }
  // Not reached together with a replay, as the options exclude each other, so this does not
  // replace a state that ReadReplay loaded.
  if (!files.loadState.empty()) {
    std::string error;
    options.loadState = ReadStateFile(files.loadState, error);
    if (!options.loadState) return line.Refuse("--load-state " + error);
    options.loadStatePath = files.loadState;
  }
  return std::nullopt;
}

// --rule-from: each change at a frame that the run reaches, from a loaded state's frames on
// and before the end that --frames sets.
std::optional<int> ReadRuleChangesAt(const CommandLine& line, const std::vector<std::string>& texts,
                                     Options& options) {
  for (const std::string& text : texts) {
    std::string error;
    const auto change = ParseRuleChangeAt(text, kMostFrames, error);
    if (!change) return line.Refuse("--rule-from: " + error);
    const std::string frame = "frame " + std::to_string(change->frame);
    if (options.frames >= 0 && change->frame >= options.frames) {
      return line.Refuse("--rule-from: " + frame + " is not before the run's end at frame " +
                         std::to_string(options.frames));
    }
    if (options.loadState && change->frame < options.loadState->frames) {
      return line.Refuse("--rule-from: " + frame + " is before the loaded state's frame " +
                         std::to_string(options.loadState->frames));
    }
    options.ruleChanges.push_back(*change);
  }
  return std::nullopt;
}

std::optional<int> CheckOutputFiles(const CommandLine& line, const Options& options) {
  std::vector<NamedOutput> outputs;
  for (const OutputFileOption& option : kOutputFileOptions) {
    outputs.push_back({option.name, options.*option.path});
  }
  if (auto problem = OutputsProblem(outputs)) return line.Refuse(*problem);
  return std::nullopt;
}
}  // namespace

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options) {
  CommandLine line(kDescription, "zotlings");
  LayOutProgramHelp(line);
  WorldOptions world;
  InputFiles files;
  AddDisplayOptions(line.App(), options);
  AddWorldOptions(line, options, world);
  AddOutputOptions(line.App(), options);
  AddReplayAndStateOptions(line.App(), options, world, files);
  line.AddRulesFile(files.rules, "Play the world by the rules of a TOML or JSON file");
  line.App()
      .add_option("--rule-from", files.ruleFrom,
                  "Change a rule when the frame count reaches FRAME,\n"
                  "whatever the keys do (repeatable)")
      ->allow_extra_args(false)
      ->excludes(files.replayOption)
      ->type_name("FRAME:NAME=VALUE");
  line.App()
      .add_option("--history-memory", options.historyMemoryMib,
                  "Keep the session's history in at most N MiB (default 256; 0: none)")
      ->check(WholeNumberIn(0LL, 1'048'576LL))
      ->type_name("N");

  if (const auto code = Parse(line, argc, argv, world, options)) return code;
  if (options.keys.GoesBack() && options.historyMemoryMib == 0) {
    return line.Refuse(
        "--keys: back:N and goto:F go back in the history, which --history-memory 0 turns off");
  }
  if (const auto code = ReadInputFiles(line, files, options)) return code;
  if (const auto code = ReadRuleChangesAt(line, files.ruleFrom, options)) return code;
  return CheckOutputFiles(line, options);
}

std::optional<int> ParsePageOptions(int argc, const char* const* argv, Options& options) {
  CommandLine line("Zotlings in a web page", "zotlings");
  WorldOptions world;
  AddWorldOptions(line, options, world);
  std::string replayText;
  auto* replayOption = line.App()
                           .add_option("--replay-text", replayText, "Play this replay back")
                           ->excludes(world.keysOption)
                           ->excludes(world.seedOption);
  if (const auto code = Parse(line, argc, argv, world, options)) return code;
  if (*replayOption) {
    std::string error = ReplaySizeFault(replayText.size()).value_or("");
    if (error.empty()) options.replay = ParseReplay(replayText, error);
    if (options.replay && options.replay->state) {
      error = "the page plays replays that start at the title";
    }
    if (error.empty() && options.replay) RulesAgreeWithReplay(options, error);
    if (!error.empty()) return line.Refuse("replay: " + error);
  }
  options.keepReplay = true;
  return std::nullopt;
}

std::optional<std::string> ReplaySizeFault(std::uintmax_t bytes) {
  if (bytes <= kMaxReplayBytes) return std::nullopt;
  return ReadFaultText(ReadFault::TooLarge, kReplayKind);
}

}  // namespace zot
