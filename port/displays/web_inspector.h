#pragma once
// The page's inspector, the program's side: what page.js and inspector.js ask of it, kept
// until the page's display takes it, and the selected Zotling handed to the page as JSON.
#include <string>

#include "port/displays/display_backend.h"

namespace zot {

// An ask of the page's, kept for the next look; one beyond the room is dropped.
void AskInspector(const InspectorAsk& ask);
// Whether the page asked something of the inspector since the last look.
bool InspectorAsked();
// Reports what the page asked, in order.
void TakeInspectorAsks(DisplayReports& reports);
// The view as the page's window.zotlings.selected() gives it.
std::string InspectionJson(const InspectionView& view);
void ShowInspectionInPage(const std::string& json);

}  // namespace zot
