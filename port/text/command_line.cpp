#include "port/text/command_line.h"

#include <iostream>
#include <memory>

#include "port/text/exit_codes.h"
#include "port/text/input_file.h"
#include "port/text/whole_number_option.h"

namespace zot {

namespace {
// Each option with what it takes after its name, without the parser's own notes.
class HelpFormatter final : public CLI::Formatter {
 public:
  // CLI11 gives a flag the type size 0, so a flag shows nothing after its name, while --frames
  // shows " N".
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_size() == 0 ? std::string() : " " + option->get_type_name();
  }
};

// The options' names stand in a column this wide, their words after it.
constexpr std::size_t kHelpNameColumn = 26;
}  // namespace

// name_ copies the name before app_ moves it away: members are initialised in the order the class
// declares them, so name_ must stay declared ahead of app_.
CommandLine::CommandLine(std::string description, std::string name)
    : name_(name), app_(std::move(description), std::move(name)) {}

void CommandLine::LayOutHelp(const std::string& footer) {
  // The formatter must be set first, as the column width goes to whichever formatter the app
  // holds.
  app_.formatter(std::make_shared<HelpFormatter>());
  app_.get_formatter()->column_width(kHelpNameColumn);
  app_.footer(footer);
}

CLI::Option* CommandLine::AddKeys(std::string& script, const std::string& help) {
  return app_.add_option("--keys", script, help)->type_name("SCRIPT");
}

CLI::Option* CommandLine::AddFrames(long long& frames, long long fewest, long long most,
                                    const std::string& help) {
  return app_.add_option("--frames", frames, help)
      ->check(WholeNumberIn(fewest, most))
      ->type_name("N");
}

CLI::Option* CommandLine::AddRule(std::vector<std::string>& texts, const std::string& values,
                                  const std::string& help) {
  return app_.add_option("--rule", texts, help)->type_name(values);
}

CLI::Option* CommandLine::AddRulesFile(std::string& path, const std::string& help) {
  return app_.add_option("--rules", path, help)->type_name("FILE");
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app_.exit(e);
  } catch (const CLI::ParseError& e) {
    return RefuseAndPointToHelp(e.what());
  }
  return std::nullopt;
}

int CommandLine::Refuse(const std::string& message) const {
  std::cerr << name_ << ": " << message << "\n";
  return kExitUsage;
}

int CommandLine::RefuseAndPointToHelp(const std::string& message) const {
  std::cerr << name_ << ": " << message << "\nRun '" << name_ << " --help' for the options.\n";
  return kExitUsage;
}

std::optional<KeyScript> ReadKeysOption(std::string_view script, std::string& error) {
  auto keys = ParseKeyScript(script, error);
  if (!keys) error = "--keys: " + error;
  return keys;
}

std::optional<RuleSetting> ReadRuleOption(std::string_view text, std::string& error) {
  const auto setting = ParseRuleSetting(text, error);
  if (!setting) error = "--rule: " + error;
  return setting;
}

std::optional<RuleSweep> ReadRuleSweepOption(std::string_view text, std::string& error) {
  auto sweep = ParseRuleSweep(text, error);
  if (!sweep) error = "--rule: " + error;
  return sweep;
}

std::string RuleGivenTwice(std::string_view name) {
  return "--rule: " + std::string(name) + " is given twice";
}

std::optional<std::vector<RuleSetting>> ReadRulesFileOption(const std::string& path,
                                                            std::string& error) {
  const auto text = ReadInputFile(path, kMaxRulesFileBytes, "a rules file", error);
  // A file that cannot be read skips the parse, so error still holds the reading fault when the
  // prefix is added.
  auto settings = text ? ParseRulesText(*text, error) : std::nullopt;
  if (!settings) error = "--rules " + path + ": " + error;
  return settings;
}

}  // namespace zot
