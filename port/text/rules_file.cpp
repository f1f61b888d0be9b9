// A rules file, TOML or JSON. The desktop's alone: the page has no files.
#include <toml++/toml.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "gfx/json_parse.h"
#include "gfx/rule_settings_json.h"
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

std::optional<std::vector<RuleSetting>> ParseTomlRules(std::string_view text, std::string& error) {
  toml::table table;
  try {
    table = toml::parse(text);
  } catch (const toml::parse_error& fault) {
    // The library's words, and the text they quote, cut short.
    error = "line " + std::to_string(fault.source().begin.line) + ": " +
            OneLineText(fault.description(), kMostParserWords);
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
