#pragma once
// JSON as the program's files hold it: on one line, ", " between members and elements,
// ": " after keys, and strings as they are but for quotes, backslashes and control codes.
#include <nlohmann/json.hpp>
#include <string>

namespace zot {

std::string JsonText(const nlohmann::ordered_json& value);

}  // namespace zot
