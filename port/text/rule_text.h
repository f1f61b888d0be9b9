#pragma once
// The rules as the port's texts give them: "NAME=VALUE" on a command line or in a replay,
// "NAME=V1,V2,..." for a batch's sweep, "FRAME:..." for a change at a frame, and a rules file, TOML
// or JSON, of NAME = VALUE pairs. Every name and value is checked against the table of rules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/rules.h"
#include "common/whole_number.h"  // the values' digits, of any size

namespace zot {

// A setting whose value is the digits of a whole number of any size ("-80",
// "18446744073709551616"), or no whole number (nullopt), shown as it was given after the
// name: an unknown name is the fault first, with the list of names; then
// "NAME<shown> is not a whole number"; then the rule's range, with the digits.
std::optional<RuleSetting> CheckRuleText(std::string_view name,
                                         const std::optional<std::string>& digits,
                                         std::string_view shown, std::string& error);

// A rule's value as a message quotes it after the rule's name: ": 'wide'".
std::string QuotedRuleValue(std::string_view value);

// "NAME=VALUE"; nullopt with the fault in error.
std::optional<RuleSetting> ParseRuleSetting(std::string_view text, std::string& error);

// "NAME=V1,V2,...", each value in the rule's range and none twice.
struct RuleSweep {
  std::string_view name;  // the table's
  std::vector<std::int16_t> values;
  bool operator==(const RuleSweep&) const = default;
};
std::optional<RuleSweep> ParseRuleSweep(std::string_view text, std::string& error);

// "FRAME:TEXT" of --rule-from: FRAME, decimal digits of any size, and TEXT after the colon;
// nullopt when the text does not start so.
struct RuleFrameText {
  std::string_view frame, rest;
};
std::optional<RuleFrameText> SplitRuleFrame(std::string_view text);
// FRAME read as the whole-number options read theirs (no leading zero), from 0 to most.
std::optional<long long> RuleFrame(std::string_view frame, long long most);

// A rule changed when the program's frame count reaches a frame: at the boundary after that
// many frames, the next frame begun the first played by it.
struct RuleChangeAt {
  long long frame = 0;
  RuleSetting setting;
  bool operator==(const RuleChangeAt&) const = default;
};
// "FRAME:NAME=VALUE", FRAME at most most; nullopt with the fault in error.
std::optional<RuleChangeAt> ParseRuleChangeAt(std::string_view text, long long most,
                                              std::string& error);

// Rules files are small: a longer file is not one.
constexpr std::uintmax_t kMaxRulesFileBytes = 1024 * 1024;

// A rules file's text: JSON when it starts with '{' (after a byte-order mark, if any), TOML
// otherwise; every key a rule's name, once, every value a whole number in its range. The
// settings in the file's order, or nullopt with the fault (and its line, where the format
// says it) in error.
std::optional<std::vector<RuleSetting>> ParseRulesText(std::string_view text, std::string& error);

}  // namespace zot
