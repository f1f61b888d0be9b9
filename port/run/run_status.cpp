#include "port/run/run_status.h"

namespace zot {

void RunStatus::WorldBegan() {
  facts_.inWorld = true;
  WorldLoaded();
}

void RunStatus::WorldLoaded() {
  facts_.diedOut = false;
  facts_.howDied.reset();
  extinction_.reset();
  lastFrame_ = -1;
}

void RunStatus::KeyWaitBegins(bool inWorld) {
  facts_.inWorld = inWorld;
  facts_.paused = inWorld;
  if (!inWorld) facts_.diedOut = false;  // the title's
}

// A death is seen when the frame before had Zotlings; a world arrived at dead (gone to past
// its end, or loaded so) died out where this run did not see it, unless it saw that before.
void RunStatus::FrameEnded(long long frame, const FrameFigures& figures) {
  facts_.inWorld = true;
  const bool dead = figures.population == 0;
  if (dead && !facts_.diedOut) {
    if (frame == lastFrame_ + 1 && lastPopulation_ > 0) {
      extinction_ = Extinction{frame, figures};
    }
    facts_.diedOut = true;
    facts_.howDied.reset();
    if (extinction_ && extinction_->frame <= frame) facts_.howDied = extinction_;
  } else if (!dead) {
    facts_.diedOut = false;
  }
  lastFrame_ = frame;
  lastPopulation_ = figures.population;
}

void RunStatus::GoingBack(const PlayerSettings& settings) {
  if (!facts_.settingsBefore) facts_.settingsBefore = settings;
}

void RunStatus::WaitsAt(long long frame, long long lastFrame,
                        const std::optional<PlayerSettings>& there) {
  facts_.goneBackTo = frame;
  facts_.lastFrame = lastFrame;
  facts_.settingsThere = there;
  facts_.paused = false;
}

void RunStatus::WaitEnds() {
  facts_.goneBackTo.reset();
  facts_.settingsThere.reset();
}

std::optional<std::string> RunStatus::Changed() {
  if (facts_ == takenFacts_) return std::nullopt;
  takenFacts_ = facts_;
  std::string text = StatusText(facts_, words_);
  if (text == taken_) return std::nullopt;
  taken_ = text;
  return text;
}

}  // namespace zot
