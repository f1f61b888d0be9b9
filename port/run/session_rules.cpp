// The session's rule changes: asked for by the key script (rule:NAME=VALUE), by --rule-from
// or by the display, each is an event of the session at a frame boundary, the next frame
// begun the first played by it. A new change cuts a new branch of the history, as a key for
// the program does; the replay records it at the start step of that frame, where a replay, or
// the kept future after going back, plays it again.
#include <string>
#include <utility>

#include "gfx/runtime.h"
#include "port/run/session.h"

namespace zot {

// In a file of its own, away from the session's run: the page's list of functions that may
// wait names the lambda of Session::Run by its number in session.cpp.
void Session::TakeScriptRuleChanges() {
  keyScript.SendRuleChangesTo([this](const RuleSetting& setting) { RuleChangeAsked(setting); });
}

WorldRules Session::RulesAhead() const {
  WorldRules rules = RulesNow();
  for (const RuleSetting& setting : rulesAsked_) ApplyRuleSetting(rules, setting);
  return rules;
}

void Session::ShowRules() {
  if (display_) display_->ShowRules(RulesAhead());
}

// At a frame gone to the run stands at a frame boundary, before the next frame's start step:
// the change is that step's, applied now. Anywhere else it waits for the next frame's start.
void Session::RuleChangeAsked(const RuleSetting& asked) {
  std::string error;
  const auto setting = CheckRuleSetting(asked.name, asked.value, error);
  if (!setting || navigation_.ReplayDrivesTheRun()) return;
  if (navigation_.WaitingAtFrame()) {
    const RunPoint now = steps_.Now();
    ApplyRuleChange(*setting, {now.frame, now.step + 1}, false);
    return;
  }
  rulesAsked_.push_back(*setting);
  ShowRules();
}

// --rule-from: each change at the boundary after its frame, by the program's own count
// whatever the keys did to reach it, unless the branch holds it there already. Going back to
// before it keeps it in the kept future, which has just played it again at this very point;
// a new branch cut before it has lost it, and it is asked for again.
void Session::AskRuleChangesAt(long long framesBegun) {
  for (const RuleChangeAt& change : options_.ruleChanges) {
    if (change.frame == framesBegun && !RuleChangedNow(change.setting)) {
      RuleChangeAsked(change.setting);
    }
  }
}

// Whether the setting was applied at the run's point already: the changes of a point are the
// last the recorder holds. Without a recorder there is no history to go back in, and a
// frame boundary comes once.
bool Session::RuleChangedNow(const RuleSetting& setting) const {
  const std::vector<ReplayRuleChange>& changes = replayRecorder.RuleChanges();
  const RunPoint now = steps_.Now();
  for (auto change = changes.rbegin(); change != changes.rend() && change->point == now; ++change) {
    if (change->setting == setting) return true;
  }
  return false;
}

void Session::ApplyRuleChangesAsked() {
  for (const RuleSetting& setting : std::exchange(rulesAsked_, {})) {
    ApplyRuleChange(setting, steps_.Now(), false);
  }
}

// A replay's changes, and the kept future's, each at a frame's start step; one at any other
// step is one that no run can have made.
void Session::PlayRuleChangesDue(StepKind kind) {
  if (kind == StepKind::FrameStart) {
    while (const auto change = replayPlayer.NextRuleChangeDue(steps_.Now())) {
      ApplyRuleChange(change->setting, change->point, true);
    }
  } else if (replayPlayer.RuleChangeMissed(steps_.Now())) {
    const ReplayRuleChange& change = replayPlayer.MissedRuleChange();
    ReportError("the replay's rule change " + SettingText(change.setting) + " at " +
                std::to_string(change.point.frame) + "." + std::to_string(change.point.step) +
                " is at no frame's start step");
    Halt(kExitUsage);
  }
}

void Session::ApplyRuleChange(const RuleSetting& setting, const RunPoint& point, bool replayed) {
  if (!replayed) navigation_.CutBranch();
  replayRecorder.RuleChanged({point, setting});
  WorldRules rules = RulesNow();
  ApplyRuleSetting(rules, setting);
  SetRules(rules);
  if (replayed || !display_) return;
  // The notice names the rules in force, as the caption does.
  display_->ShowNotice(RulesChangedNotice(point.frame + 1, RulesText(rules)));
  navigation_.ShowTimeline(true);  // which marks the change
}

}  // namespace zot
