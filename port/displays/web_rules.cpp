#include "port/displays/web_rules.h"

#include <emscripten.h>

#include <deque>
#include <string>

EM_JS(void, zotlings_rules_changed, (), {
  if (Module.zotlingsPage.rulesChanged) Module.zotlingsPage.rulesChanged();
});
// frames: each change's frame; texts: their texts, then what they changed, one a line.
EM_JS(void, zotlings_rule_changes, (const double* frames, int count, const char* texts), {
  if (!Module.zotlingsPage.ruleChanges) return;
  const lines = UTF8ToString(texts).split("\n");
  const changes = [];
  for (let i = 0; i < count; ++i)
    changes.push({frame : HEAPF64[(frames >> 3) + i], text : lines[i], change : lines[count + i]});
  Module.zotlingsPage.ruleChanges(changes);
});

namespace zot {

namespace {
// Taken after a frame to go to, at the display's next look.
std::deque<RuleSetting> asked;
}  // namespace

void AskRuleChangeFromPage(const RuleSetting& setting) { asked.push_back(setting); }

bool RuleChangesAskedFromPage() { return !asked.empty(); }

void TakeRuleChangesAskedFromPage(DisplayReports& reports) {
  while (!asked.empty()) {
    const RuleSetting setting = asked.front();
    asked.pop_front();
    reports.UserChangedRule(setting);
  }
}

void ApplyRuleChangesAskedFromPage(WorldRules& rules) {
  for (const RuleSetting& setting : asked) ApplyRuleSetting(rules, setting);
}

void TellPageRulesChanged() { zotlings_rules_changed(); }

void ShowRuleChangesInPage(const std::vector<TimelineRuleChange>& changes) {
  static std::vector<TimelineRuleChange> handed;
  if (changes == handed) return;
  handed = changes;
  std::vector<double> frames;
  std::string texts;
  for (const TimelineRuleChange& change : changes) {
    frames.push_back(static_cast<double>(change.frame));
    texts += change.text + '\n';
  }
  for (const TimelineRuleChange& change : changes) {
    texts += (change.change.empty() ? change.text : change.change) + '\n';
  }
  zotlings_rule_changes(frames.data(), static_cast<int>(frames.size()), texts.c_str());
}

}  // namespace zot
