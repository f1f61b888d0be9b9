/*
 * Orders runs and names them. RunBefore builds on VariantBefore to give the order of the tables,
 * and RunFileName puts every part of a key into the name, since results are found, and checked, by
 * it.
 */
#include "port/batch/run_key.h"

#include <algorithm>

namespace zot {

bool RuleBefore(const RuleSetting& a, const RuleSetting& b) {
  return FindWorldRule(a.name) < FindWorldRule(b.name);
}

// Compares values by position and ignores the names, so it suits only variants of the same swept
// rules.
bool VariantBefore(const RuleVariant& a, const RuleVariant& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const RuleSetting& x, const RuleSetting& y) { return x.value < y.value; });
}

bool RunBefore(const RunKey& a, const RunKey& b) {
  if (a.mode != b.mode) return a.mode < b.mode;
  // Asking both ways round tells equal variants from ordered ones; only equal ones go on to the
  // changed value and then the seed. Seed 9 with FoodColumns=320 thus comes before seed 2 with
  // 640.
  if (VariantBefore(a.variant, b.variant)) return true;
  if (VariantBefore(b.variant, a.variant)) return false;
  if (a.changedTo != b.changedTo) {
    return a.changedTo.value_or(RuleSetting{}).value < b.changedTo.value_or(RuleSetting{}).value;
  }
  return a.seed < b.seed;
}

std::string RunFileName(const RunKey& key, const std::string& ending) {
  std::string name = "mode" + std::to_string(key.mode) + "-seed" + std::to_string(key.seed);
  for (const RuleSetting& setting : key.variant) {
    name += "-" + SettingText(setting);
  }
  if (key.changedTo) name += "-then-" + SettingText(*key.changedTo);
  return name + ending;
}

std::string RunName(const RunKey& key) {
  std::string name = "mode " + std::to_string(key.mode) + " seed " + std::to_string(key.seed);
  if (!key.variant.empty()) name += " " + SettingsText(key.variant);
  if (key.changedTo) name += " then " + SettingText(*key.changedTo);
  return name;
}

}  // namespace zot
