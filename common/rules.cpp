#include "common/rules.h"

namespace zot {

const WorldRule* FindWorldRule(std::string_view name) {
  for (const WorldRule& rule : kWorldRules) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

std::string WorldRuleNames() {
  std::string names;
  for (const WorldRule& rule : kWorldRules) {
    if (!names.empty()) names += ", ";
    names += rule.name;
  }
  return names;
}

std::string OneLineText(std::string_view text, std::size_t most) {
  std::string line;
  const bool cut = text.size() > most;
  if (cut) {
    // Not inside a character of UTF-8.
    while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
    text = text.substr(0, most);
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      line += c;
      continue;
    }
    constexpr char kDigits[] = "0123456789abcdef";
    line += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
  }
  return cut ? line + "..." : line;
}

std::vector<RuleSetting> ChangedRules(const WorldRules& rules) {
  std::vector<RuleSetting> changed;
  for (const WorldRule& rule : kWorldRules) {
    if (rules.*rule.field != rule.original) changed.push_back({rule.name, rules.*rule.field});
  }
  return changed;
}

std::string SettingText(const RuleSetting& setting) {
  return std::string(setting.name) + "=" + std::to_string(setting.value);
}

std::string SettingsText(const std::vector<RuleSetting>& settings) {
  std::string text;
  for (const RuleSetting& setting : settings) {
    if (!text.empty()) text += ' ';
    text += SettingText(setting);
  }
  return text;
}

std::string RulesText(const WorldRules& rules) { return SettingsText(ChangedRules(rules)); }

std::optional<RuleSetting> CheckRuleSetting(std::string_view name, long long value,
                                            std::string& error) {
  const WorldRule* rule = FindWorldRule(name);
  if (rule == nullptr) {
    error = "no rule is called '" + OneLineText(name) + "'; the rules are " + WorldRuleNames();
    return std::nullopt;
  }
  if (value < rule->low || value > rule->high) {
    error = OutOfRuleRange(*rule, std::to_string(value));
    return std::nullopt;
  }
  return RuleSetting{rule->name, static_cast<std::int16_t>(value)};
}

std::string OutOfRuleRange(const WorldRule& rule, std::string_view value) {
  return std::string(rule.name) + " is " + std::to_string(rule.low) + " to " +
         std::to_string(rule.high) + ", not " + std::string(value);
}

void ApplyRuleSetting(WorldRules& rules, const RuleSetting& setting) {
  rules.*FindWorldRule(setting.name)->field = setting.value;
}

bool SetWorldRule(WorldRules& rules, std::string_view name, long long value, std::string& error) {
  const auto setting = CheckRuleSetting(name, value, error);
  if (setting) ApplyRuleSetting(rules, *setting);
  return setting.has_value();
}

}  // namespace zot
