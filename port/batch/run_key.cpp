#include "port/batch/run_key.h"

#include <algorithm>

namespace zot {

bool RuleBefore(const RuleSetting& a, const RuleSetting& b) {
  return FindWorldRule(a.name) < FindWorldRule(b.name);
}

bool VariantBefore(const RuleVariant& a, const RuleVariant& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const RuleSetting& x, const RuleSetting& y) { return x.value < y.value; });
}

bool RunBefore(const RunKey& a, const RunKey& b) {
  if (a.mode != b.mode) return a.mode < b.mode;
  if (VariantBefore(a.variant, b.variant)) return true;
  if (VariantBefore(b.variant, a.variant)) return false;
  return a.seed < b.seed;
}

std::string RunFileName(const RunKey& key, const std::string& ending) {
  std::string name = "mode" + std::to_string(key.mode) + "-seed" + std::to_string(key.seed);
  for (const RuleSetting& setting : key.variant) {
    name += "-" + SettingText(setting);
  }
  return name + ending;
}

std::string RunName(const RunKey& key) {
  const std::string name = "mode " + std::to_string(key.mode) + " seed " + std::to_string(key.seed);
  return key.variant.empty() ? name : name + " " + SettingsText(key.variant);
}

}  // namespace zot
