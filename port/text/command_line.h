#pragma once
// What the two command lines, the program's and zotlings batch's, share: CLI11's app with the
// layout of their --help, the parse with its faults and exit codes, and the options of the
// worlds they run, --keys, --frames, --rule and --rules, with the reading of what they give.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/text/key_script.h"
#include "port/text/rule_text.h"

namespace zot {

class CommandLine {
 public:
  // name: the command as it is called ("zotlings", "zotlings batch"), which starts each of
  // its messages; description: the first lines of its --help.
  CommandLine(std::string description, std::string name);

  CLI::App& App() { return app_; }
  // The desktop's --help: each option with what it takes (FILE, N, SCRIPT), without the
  // parser's own notes, and the footer after the options.
  void LayOutHelp(const std::string& footer);

  // The shared options, each added where its command's help lists it, with its words there.
  CLI::Option* AddKeys(std::string& script, const std::string& help);
  CLI::Option* AddFrames(long long& frames, long long fewest, long long most,
                         const std::string& help);
  // Each --rule's text in their order; values says what one takes ("NAME=VALUE").
  CLI::Option* AddRule(std::vector<std::string>& texts, const std::string& values,
                       const std::string& help);
  CLI::Option* AddRulesFile(std::string& path, const std::string& help);

  // CLI11's parse: nullopt when the command goes on, otherwise the code to exit with, after
  // the help was printed or the fault refused with the pointer to --help.
  std::optional<int> Parse(int argc, const char* const* argv);

  // A fault of the command line, "NAME: message" on standard error, and the exit code of a
  // bad command line; then, for a fault of how the command is used, a line that points to
  // its --help.
  int Refuse(const std::string& message) const;
  int RefuseAndPointToHelp(const std::string& message) const;

 private:
  std::string name_;
  CLI::App app_;
};

// What the shared options give, read; nullopt with the fault in error, after the option's
// name ("--keys: bad key script token 'x'", "--rules F: no such file").
std::optional<KeyScript> ReadKeysOption(std::string_view script, std::string& error);
std::optional<RuleSetting> ReadRuleOption(std::string_view text, std::string& error);
std::optional<RuleSweep> ReadRuleSweepOption(std::string_view text, std::string& error);
// A second --rule of a name is refused, as a rule given twice in a rules file or a replay is.
std::string RuleGivenTwice(std::string_view name);
std::optional<std::vector<RuleSetting>> ReadRulesFileOption(const std::string& path,
                                                            std::string& error);

}  // namespace zot
