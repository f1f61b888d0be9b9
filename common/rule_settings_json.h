#pragma once
// A rule settings object, {"FoodColumns": 640, "MealSatiety": 50}: the rules of a world, or a
// variant's, as the program's files hold them (a rules file in JSON, a dump, a saved state,
// a batch's settings and its runs). One reader and one writer for all of them, so that the
// same fault gets the same words in every file.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/rules.h"

namespace zot {

// The field of a world's rules: in the dump, a saved state and a batch's settings.
inline constexpr const char* kRulesField = "rules";
// The fault of a value that is no such object.
inline constexpr const char* kNotRuleSettings = "not a JSON object of NAME: VALUE";

// The settings of such an object, in its order, each name and value checked against the table
// of rules: nullopt with the first fault in error (an unknown name gets the list of names, a
// value out of range its digits as written, however many).
std::optional<std::vector<RuleSetting>> ReadRuleSettings(const nlohmann::ordered_json& object,
                                                         std::string& error);

// The settings as such an object, in their order.
nlohmann::ordered_json RuleSettingsJson(const std::vector<RuleSetting>& settings);
// Under key, the rules that differ from the original's; nothing for the original's.
void AddChangedRules(nlohmann::ordered_json& object, const char* key, const WorldRules& rules);

}  // namespace zot
