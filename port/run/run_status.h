#pragma once
// The facts of the status line as the run goes (port/run/notices.h): the session tells it
// what happens, and takes the line when it changed, for its display. Off for a display
// without a status line, so that a headless run pays nothing for it.
#include <optional>
#include <string>

#include "common/frame_figures.h"
#include "port/run/notices.h"

namespace zot {

class RunStatus {
 public:
  // From now on, for a display whose line names the ways on so; off with None.
  void Start(StatusLine words) { words_ = words; }
  bool On() const { return words_ != StatusLine::None; }

  // A world began: a graphics mode opened.
  void WorldBegan();
  // The program waits for a key, in a world its pause; the wait ends.
  void KeyWaitBegins(bool inWorld);
  void KeyWaitEnds() { facts_.paused = false; }
  // A frame ended with these figures: the world died out when its last Zotling died.
  void FrameEnded(long long frame, const FrameFigures& figures);
  // Another world was put in place, a state loaded: what was seen of the last one goes.
  void WorldLoaded();
  void RulesAre(const std::string& rules) { facts_.rules = rules; }
  void ReplayPlays(bool playing) { facts_.replayPlaying = playing; }
  bool ReplayPlays() const { return facts_.replayPlaying; }
  // The player goes back from where the world ran, with these settings (the first step of
  // a going back; the next ones, from the frame gone to, keep them).
  void GoingBack(const PlayerSettings& settings);
  // Waiting at a frame gone to, of so many kept, with the player's settings there; until
  // the wait ends.
  void WaitsAt(long long frame, long long lastFrame, const std::optional<PlayerSettings>& there);
  void WaitEnds();
  // Played on from a frame gone to: the next going back starts from the settings then.
  void PlayedOn() { facts_.settingsBefore.reset(); }

  // The status line, when its facts and its text differ from those last taken.
  std::optional<std::string> Changed();
  const NoticeFacts& facts() const { return facts_; }

 private:
  StatusLine words_ = StatusLine::None;
  NoticeFacts facts_;
  NoticeFacts takenFacts_;
  std::string taken_;
  long long lastFrame_ = -1;  // the last frame whose end was seen, and its population
  long lastPopulation_ = 0;
  std::optional<Extinction> extinction_;  // the last one seen, while its world lasts
};

}  // namespace zot
