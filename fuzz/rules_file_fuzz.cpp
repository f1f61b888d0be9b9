// The rules file reader on any text, TOML or JSON. A text gives either settings or one line
// saying why not; the settings name each rule at most once, within its range, and the same
// settings written out again, in either format, read back to themselves, and each one, as
// the key script's change of a rule (rule:NAME=VALUE), to itself.
//
// Besides the fuzzer's own changes, one in four makes a rule's line, NAME = VALUE in TOML
// or "NAME": VALUE in JSON, with a name of the table or one near it and a value at or near
// the ends of the rule's range or in another spelling, so that the fuzzer meets the rules'
// checks as well as the formats'.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_world.h"
#include "fuzz/fuzz_world.h"
#include "port/text/key_script.h"
#include "port/text/rule_text.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using namespace zot;

bool IsJson(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

std::string TomlText(const std::vector<RuleSetting>& settings) {
  std::string text;
  for (const RuleSetting& s : settings) {
    text += std::string(s.name) + " = " + std::to_string(s.value) + "\n";
  }
  return text;
}

std::string JsonText(const std::vector<RuleSetting>& settings) {
  std::string text = "{";
  for (const RuleSetting& s : settings) {
    if (text.size() > 1) text += ", ";
    text += "\"" + std::string(s.name) + "\": " + std::to_string(s.value);
  }
  return text + "}";
}

void CheckSettings(const std::vector<RuleSetting>& settings) {
  std::set<std::string_view> names;
  for (const RuleSetting& s : settings) {
    const WorldRule* rule = FindWorldRule(s.name);
    if (rule == nullptr || s.value < rule->low || s.value > rule->high) std::abort();
    if (!names.insert(s.name).second) std::abort();  // a rule set twice
  }
  for (const std::string& again : {TomlText(settings), JsonText(settings)}) {
    std::string error;
    const auto reread = ParseRulesText(again, error);
    if (!reread || *reread != settings) std::abort();
  }
  for (const RuleSetting& s : settings) {
    std::string error;
    const auto script = ParseKeyScript("rule:" + SettingText(s) + " wait:1", error);
    if (!script || script->segments.size() != 2 ||
        script->segments[0].ruleChanges != std::vector{s})
      std::abort();
  }
}

// A name of the table, or one a letter off or in other letters' case.
std::string RuleName(std::minstd_rand& random) {
  const WorldRule& rule = kWorldRules[random() % std::size(kWorldRules)];
  std::string name(rule.name);
  switch (random() % 8) {
    case 0: name.erase(random() % name.size(), 1); break;
    case 1: name[0] = static_cast<char>(name[0] ^ 0x20); break;
    default: break;
  }
  return name;
}

// A value at or near the ends of some rule's range, or whole numbers and other values
// spelt as TOML and JSON allow, or beyond every range.
std::string RuleValue(std::minstd_rand& random) {
  const WorldRule& rule = kWorldRules[random() % std::size(kWorldRules)];
  const long long near[] = {rule.low, rule.high, rule.low - 1LL, rule.high + 1LL, rule.original,
                            0,        -1,        32768,          -32769,          INT64_MAX};
  static constexpr const char* kSpellings[] = {
      "0x7fff", "0o777",  "0b101", "1_000",      "+5",   "-0",
      "5.0",    "1e2",    "\"5\"", "'5'",        "true", "inf",
      "nan",    "[1, 2]", "{}",    "1979-05-27", "null", "9223372036854775808"};
  // Beyond a signed 64-bit number's range: a reader that takes them as one wraps them.
  static constexpr const char* kBeyond[] = {"18446744073709551615", "-9223372036854775809",
                                            "123456789012345678901234567890"};
  if (random() % 3 == 0) return kSpellings[random() % std::size(kSpellings)];
  if (random() % 8 == 0) return kBeyond[random() % std::size(kBeyond)];
  return std::to_string(near[random() % std::size(near)]);
}

// The line, put in at the start of a line of the text or in place of one; in a JSON
// object after its brace.
std::string WithRuleLine(std::string text, std::minstd_rand& random) {
  const std::string name = RuleName(random);
  const std::string value = RuleValue(random);
  if (IsJson(text)) {
    const std::size_t brace = text.find('{') + 1;
    const bool last = text.find_first_not_of(" \t\r\n", brace) == text.find('}', brace);
    return text.insert(brace, "\"" + name + "\": " + value + (last ? "" : ", "));
  }
  std::vector<std::size_t> starts = {0};
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    starts.push_back(at + 1);
  }
  const std::size_t start = starts[random() % starts.size()];
  const std::size_t end = random() % 2 == 0 ? start : std::min(text.find('\n', start), text.size());
  return text.replace(start, end - start, name + " = " + value + (end == start ? "\n" : ""));
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  if (random() % 4 != 0) return LLVMFuzzerMutate(data, size, maxSize);
  const std::string text =
      WithRuleLine(std::string(reinterpret_cast<const char*>(data), size), random);
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TryInputsInAWorldOf<CommonWorld>();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto settings = ParseRulesText(text, error);
  if (settings.has_value() == !error.empty() || error.find('\n') != std::string::npos) {
    std::abort();  // either settings or a message of one line, never both or neither
  }
  if (settings) CheckSettings(*settings);
  return 0;
}
