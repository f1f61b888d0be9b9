#include "port/text/rule_text.h"

#include <algorithm>

#include "port/text/whole_number_option.h"

namespace zot {

namespace {
// NAME and the text after '='.
bool SplitSetting(std::string_view text, std::string_view& name, std::string_view& values,
                  std::string& error) {
  // Only the first '=' splits, so "A=B=C" has the value "B=C". An empty name is refused here, an
  // empty value is left to the later check.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    error = "'" + OneLineText(text) + "' is not NAME=VALUE";
    return false;
  }
  name = text.substr(0, equals);
  values = text.substr(equals + 1);
  return true;
}

std::optional<RuleSetting> CheckedSetting(std::string_view name, std::string_view value,
                                          std::string& error) {
  const auto digits = IsSignedWholeNumber(value) ? std::optional<std::string>(value) : std::nullopt;
  return CheckRuleText(name, digits, QuotedRuleValue(value), error);
}
}  // namespace

std::string QuotedRuleValue(std::string_view value) { return ": '" + OneLineText(value) + "'"; }

std::optional<RuleSetting> CheckRuleText(std::string_view name,
                                         const std::optional<std::string>& digits,
                                         std::string_view shown, std::string& error) {
  const auto value = digits ? SignedWholeNumber(*digits) : std::nullopt;
  if (value) return CheckRuleSetting(name, *value, error);
  // The name first: an unknown one is the likelier fault, and its message lists them.
  const WorldRule* rule = FindWorldRule(name);
  // The 0 stands in for a value; the call is made for its message about the name.
  if (rule == nullptr) return CheckRuleSetting(name, 0, error);
  // Digits beyond a long long's range are beyond every rule's.
  error = digits ? OutOfRuleRange(*rule, OneLineText(*digits))
                 : std::string(name) + std::string(shown) + " is not a whole number";
  return std::nullopt;
}

std::optional<RuleSetting> ParseRuleSetting(std::string_view text, std::string& error) {
  std::string_view name, value;
  if (!SplitSetting(text, name, value, error)) return std::nullopt;
  return CheckedSetting(name, value, error);
}

std::optional<RuleSweep> ParseRuleSweep(std::string_view text, std::string& error) {
  std::string_view name, values;
  if (!SplitSetting(text, name, values, error)) return std::nullopt;
  RuleSweep sweep;
  std::size_t start = 0;
  // With <= an empty value after a last comma is still checked: for "1," start becomes 2, the
  // size, and the empty rest goes to CheckedSetting. After the last value start is size + 1, which
  // ends the loop.
  while (start <= values.size()) {
    const std::size_t comma = std::min(values.find(',', start), values.size());
    const auto setting = CheckedSetting(name, values.substr(start, comma - start), error);
    if (!setting) return std::nullopt;
    // Numbers are compared, not their texts.
    if (std::find(sweep.values.begin(), sweep.values.end(), setting->value) != sweep.values.end()) {
      error = std::string(name) + ": " + std::to_string(setting->value) + " is given twice";
      return std::nullopt;
    }
    // Taken from the setting, since name is a view into the caller's text.
    sweep.name = setting->name;
    sweep.values.push_back(setting->value);
    start = comma + 1;
  }
  return sweep;
}

std::optional<RuleFrameText> SplitRuleFrame(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view frame = text.substr(0, colon);
  if (!IsSignedWholeNumber(frame) || frame.starts_with('-')) return std::nullopt;
  return RuleFrameText{frame, text.substr(colon + 1)};
}

std::optional<long long> RuleFrame(std::string_view frame, long long most) {
  return OptionWholeNumber<long long>(frame, 0, most);
}

std::optional<RuleChangeAt> ParseRuleChangeAt(std::string_view text, long long most,
                                              std::string& error) {
  const auto split = SplitRuleFrame(text);
  if (!split) {
    error = "'" + OneLineText(text) + "' is not FRAME:NAME=VALUE";
    return std::nullopt;
  }
  const auto frame = RuleFrame(split->frame, most);
  if (!frame) {
    error =
        "frame " + OneLineText(split->frame) + " is not a frame from 0 to " + std::to_string(most);
    return std::nullopt;
  }
  const auto setting = ParseRuleSetting(split->rest, error);
  if (!setting) return std::nullopt;
  return RuleChangeAt{*frame, *setting};
}

}  // namespace zot
