#pragma once
// Plays the --keys script into the keyboard: its first keys at once, the rest as their
// waits run out. Its rule changes go to the session, released with the keys around them.
#include <functional>
#include <optional>

#include "port/text/key_script.h"

namespace zot {

class KeyScriptPlayer {
 public:
  using RuleChangeSink = std::function<void(const RuleSetting&)>;
  // Where the script's rule changes go as they are released; without one they are dropped.
  void SendRuleChangesTo(RuleChangeSink sink) { ruleChanges_ = std::move(sink); }
  // Types the keys before the first wait; the next wait counts from framesBegun.
  std::optional<HistoryStep> Start(KeyScript script, long long framesBegun);
  // Another script after this one's last keys, its first keys at once when this one has
  // released all of its own (with the next Release); its waits count as this one's do.
  void Append(const KeyScript& script, long long framesBegun);
  // Whether keys of the script are still to come.
  bool Waiting() const { return nextSegment_ < script_.segments.size(); }
  // Types the keys whose wait has run out; called just before a frame begins, with the
  // number of frames that have begun so far. A step in the history comes back, for the
  // session to take: the keys after it wait until it is taken.
  std::optional<HistoryStep> Release(long long framesBegun);
  // For a keyboard read that would wait: the script's next keys now, since nothing else
  // could end the wait; false when the script has none left. A step in the history after
  // them is left in step.
  bool ReleaseNextNow(long long framesBegun, std::optional<HistoryStep>& step);
  // A step in the history was taken, to this many frames begun: the next wait counts from
  // there.
  void StepTaken(long long framesBegun);

 private:
  std::optional<HistoryStep> ReleaseNextSegment(long long framesBegun);

  RuleChangeSink ruleChanges_;
  KeyScript script_;
  std::size_t nextSegment_ = 0;  // the segment that the running wait holds back
  long long releaseAfterFrames_ = 0;
};

}  // namespace zot
