#pragma once
// The rules as the port's texts give them: "NAME=VALUE" on a command line or in a replay,
// "NAME=V1,V2,..." for a batch's sweep, and a rules file, TOML or JSON, of NAME = VALUE
// pairs. Every name and value is checked against the table of rules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/rules.h"
#include "gfx/whole_number.h"  // the values' digits, of any size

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

// Rules files are small: a longer file is not one.
constexpr std::uintmax_t kMaxRulesFileBytes = 1024 * 1024;

// A rules file's text: JSON when it starts with '{' (after a byte-order mark, if any), TOML
// otherwise; every key a rule's name, once, every value a whole number in its range. The
// settings in the file's order, or nullopt with the fault (and its line, where the format
// says it) in error.
std::optional<std::vector<RuleSetting>> ParseRulesText(std::string_view text, std::string& error);

}  // namespace zot
