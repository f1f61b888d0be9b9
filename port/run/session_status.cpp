// The session's status line: what it tells the run's status of, and when it hands the line
// to a display that shows one.
#include "port/run/session.h"

namespace zot {

void Session::StartStatus() {
  status_.Start(display_->StatusLineWords());
  if (!status_.On()) return;
  // The line tells when the world died out: it needs the figures of every frame.
  figuresWanted_ |= program_.readFigures != nullptr;
  status_.RulesAre(RulesText(RulesNow()));
  status_.ReplayPlays(navigation_.ReplayDrivesTheRun());
  ShowStatus();
}

// Nothing while the frames up to one gone to run unseen: the line tells where they arrive.
void Session::ShowStatus() {
  if (navigation_.RunningUnseen()) return;
  if (const auto text = status_.Changed()) display_->ShowStatus(*text);
}

void Session::StatusAtFrameEnd(long long frame, const FrameFigures& figures) {
  status_.FrameEnded(frame, figures);
  if (status_.ReplayPlays() && !navigation_.ReplayDrivesTheRun()) status_.ReplayPlays(false);
  ShowStatus();
}

// The player's settings before going back, which the frame gone to may have otherwise.
void Session::StatusGoingBack() {
  if (status_.On() && program_.readSettings != nullptr && navigation_.history() != nullptr) {
    status_.GoingBack(program_.readSettings());
  }
}

void Session::WaitAtFrameGoneTo(long long frame) {
  if (!status_.On()) {
    navigation_.WaitAtFrameGoneTo();
    return;
  }
  std::optional<PlayerSettings> there;
  if (program_.readSettings != nullptr) there = program_.readSettings();
  const History* kept = navigation_.history();
  status_.WaitsAt(frame, kept != nullptr ? kept->LastFrame() : frame, there);
  ShowStatus();
  try {
    navigation_.WaitAtFrameGoneTo();
  } catch (const WorldLoaded&) {
    status_.WaitEnds();  // on to another frame, whose arrival the line tells
    throw;
  }
  status_.WaitEnds();
  status_.PlayedOn();
  ShowStatus();
}

}  // namespace zot
