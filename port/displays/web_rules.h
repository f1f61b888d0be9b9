#pragma once
// The page's side of the rules: the form beside the timeline learns when the rules ahead
// changed, and the timeline's marks the session's rule changes (port/displays/web/rules_form.js).
#include <vector>

#include "port/displays/display_backend.h"

namespace zot {

// The rules ahead changed: the form reads them again (window.zotlings.rules()).
void TellPageRulesChanged();
// The timeline's rule changes, handed to the page when they differ from the last handed.
void ShowRuleChangesInPage(const std::vector<TimelineRuleChange>& changes);

}  // namespace zot
