// A rules file, TOML or JSON. The desktop's alone: the page has no files.
#include <toml++/toml.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/json_parse.h"
#include "common/rule_settings_json.h"
#include "port/text/rule_text.h"

namespace zot {

namespace {
// An object of NAME: VALUE, no array or object in it.
constexpr int kJsonRulesDepth = 1;
// Room for the TOML parser's longest words about a fault.
constexpr std::size_t kMostParserWords = 160;

std::optional<std::vector<RuleSetting>> ParseJsonRules(std::string_view text, std::string& error) {
  const auto json =
      ParseJson<nlohmann::ordered_json>(text, kJsonRulesDepth, kNotRuleSettings, error);
  if (!json) return std::nullopt;
  return ReadRuleSettings(*json, error);
}

// The line of the text, 1 at the top.
std::string_view LineOf(std::string_view text, std::size_t line) {
  for (; line > 1; --line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  return text.substr(0, text.find('\n'));
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The parser refuses a whole number beyond 64 bits before the program sees it. On a line
// "NAME = DIGITS", that number is named by the rule's range in the words a JSON file's gets;
// nothing where the line is not so.
std::optional<std::string> HugeNumberFault(std::string_view text, std::size_t line) {
  const std::string_view words = LineOf(text, line);
  const std::size_t equals = words.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = Trimmed(words.substr(0, equals));
  std::string_view value = words.substr(equals + 1);
  value = Trimmed(value.substr(0, value.find('#')));
  if (value.starts_with('+')) value.remove_prefix(1);
  if (name.empty() || !IsSignedWholeNumber(value)) return std::nullopt;
  std::string error;
  if (CheckRuleText(name, std::string(value), "", error)) return std::nullopt;
  return error;
}

std::optional<std::vector<RuleSetting>> ParseTomlRules(std::string_view text, std::string& error) {
  toml::table table;
  try {
    table = toml::parse(text);
  } catch (const toml::parse_error& fault) {
    const std::size_t line = fault.source().begin.line;
    const auto huge = HugeNumberFault(text, line);
    // Otherwise the library's words, and the text they quote, cut short.
    error = "line " + std::to_string(line) + ": " +
            (huge ? *huge : OneLineText(fault.description(), kMostParserWords));
    return std::nullopt;
  }
  // The table keeps its keys in their order by name: the settings, and the first fault,
  // go in the file's order.
  std::vector<std::pair<const toml::key*, const toml::node*>> entries;
  for (const auto& [key, node] : table) entries.emplace_back(&key, &node);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const toml::source_position &p = a.first->source().begin, &q = b.first->source().begin;
    return p.line != q.line ? p.line < q.line : p.column < q.column;
  });
  std::vector<RuleSetting> settings;
  for (const auto& [key, node] : entries) {
    const std::string name(key->str());
    const std::string line = "line " + std::to_string(key->source().begin.line) + ": ";
    const auto* number = node->as_integer();
    const auto setting = CheckRuleText(
        name, number ? std::optional(std::to_string(number->get())) : std::nullopt, "", error);
    if (!setting) {
      error = line + error;
      return std::nullopt;
    }
    settings.push_back(*setting);
  }
  return settings;
}
}  // namespace

std::optional<std::vector<RuleSetting>> ParseRulesText(std::string_view text, std::string& error) {
  // A byte-order mark, which some editors write first, says nothing of the format.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && text[first] == '{') return ParseJsonRules(text, error);
  return ParseTomlRules(text, error);
}

}  // namespace zot
