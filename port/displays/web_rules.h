#pragma once
// The page's side of the rules: the changes window.zotlings.setRule asks for, kept until the
// page's display takes them; the form beside the timeline learns when the rules ahead
// changed, and the timeline's marks the session's rule changes (port/displays/web/rules_form.js).
#include <vector>

#include "common/rules.h"
#include "port/displays/display_backend.h"

namespace zot {

// A change the page asked for, checked, for the display's next look.
void AskRuleChangeFromPage(const RuleSetting& setting);
bool RuleChangesAskedFromPage();
// Reports the changes asked, in order.
void TakeRuleChangesAskedFromPage(DisplayReports& reports);
// The rules ahead with the changes asked and not yet taken over them: what window.zotlings.rules()
// gives right after setRule.
void ApplyRuleChangesAskedFromPage(WorldRules& rules);

// The rules ahead changed: the form reads them again (window.zotlings.rules()).
void TellPageRulesChanged();
// The timeline's rule changes, handed to the page when they differ from the last handed.
void ShowRuleChangesInPage(const std::vector<TimelineRuleChange>& changes);

}  // namespace zot
