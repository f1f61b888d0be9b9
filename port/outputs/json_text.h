#pragma once
// JSON as the program's files hold it: on one line, ", " between members and elements,
// ": " after keys, and strings as they are but for quotes, backslashes and control codes.
#include <nlohmann/json.hpp>
#include <string>

#include "gfx/rules.h"

namespace zot {

std::string JsonText(const nlohmann::ordered_json& value);

// Under "rules", the rules that are not the original's, by name; nothing for the original's.
void AddChangedRules(nlohmann::ordered_json& object, const WorldRules& rules);

}  // namespace zot
