#include "common/rule_settings_json.h"

#include <cstdint>

#include "common/json_parse.h"

namespace zot {

namespace {
using Json = nlohmann::ordered_json;

std::optional<RuleSetting> ReadRuleSetting(const std::string& name, const Json& value,
                                           std::string& error) {
  // The name first: an unknown one is the likelier fault, and its message lists them.
  const WorldRule* rule = FindWorldRule(name);
  if (rule == nullptr) return CheckRuleSetting(name, 0, error);
  if (IsWholeNumberIn(value, rule->low, rule->high)) {
    return RuleSetting{rule->name, static_cast<std::int16_t>(value.get<long long>())};
  }
  // Out of range: named by its digits as written, of any size.
  const std::optional<std::string> digits = WholeNumberDigits(value);
  error = digits ? OutOfRuleRange(*rule, OneLineText(*digits))
                 : name + ": " + JsonExcerpt(value) + " is not a whole number";
  return std::nullopt;
}
}  // namespace

std::optional<std::vector<RuleSetting>> ReadRuleSettings(const Json& object, std::string& error) {
  if (!object.is_object()) {
    error = kNotRuleSettings;
    return std::nullopt;
  }
  std::vector<RuleSetting> settings;
  for (const auto& [name, value] : object.items()) {
    const auto setting = ReadRuleSetting(name, value, error);
    if (!setting) return std::nullopt;
    settings.push_back(*setting);
  }
  return settings;
}

Json RuleSettingsJson(const std::vector<RuleSetting>& settings) {
  Json json = Json::object();
  for (const RuleSetting& setting : settings) json[std::string(setting.name)] = setting.value;
  return json;
}

void AddChangedRules(Json& object, const char* key, const WorldRules& rules) {
  const std::vector<RuleSetting> changed = ChangedRules(rules);
  if (!changed.empty()) object[key] = RuleSettingsJson(changed);
}

}  // namespace zot
