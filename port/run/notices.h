#pragma once
// What the screen says around the world, made from facts: the lasting state of the run in
// one line (paused, gone back to a frame, died out, the rules of a variant, a replay playing)
// and a moment's notices (a file saved or loaded). The session decides when; the displays
// only show the texts; every text the user can read there is made here.
#include <optional>
#include <string>

#include "common/frame_figures.h"
#include "port/displays/display_backend.h"

namespace zot {

// What the player set in a world and going back brings back as it was at that frame.
struct PlayerSettings {
  int speed = 0;
  int watchedZotling = 0;
  bool operator==(const PlayerSettings&) const = default;
};

// How the world died out: the frame where the last Zotling died, and that frame's figures,
// whose deaths by cause tell of what.
struct Extinction {
  long long frame = 0;
  FrameFigures lastFrame;
  bool operator==(const Extinction&) const = default;
};

// The run's lasting state as the status line tells it.
struct NoticeFacts {
  bool inWorld = false;  // a graphics mode is open
  bool paused = false;   // the program waits for a key in a world: its pause
  // Waiting at a frame gone to, of so many kept, with the player's settings before going
  // back and as they are at the frame.
  std::optional<long long> goneBackTo;
  long long lastFrame = 0;
  std::optional<PlayerSettings> settingsBefore;
  std::optional<PlayerSettings> settingsThere;
  bool diedOut = false;               // no Zotling lives in the world shown
  std::optional<Extinction> howDied;  // when the death was seen
  std::string rules;                  // the rules' text of a variant, empty for the original
  bool replayPlaying = false;         // a replay's keys alone drive the run
  bool operator==(const NoticeFacts&) const = default;
};

// The status line, its parts joined by "; ", with the ways on named as the display has them:
// the window's keys or the page's buttons. Empty when there is nothing to say.
std::string StatusText(const NoticeFacts& facts, StatusLine words);

// The moment's notices.
std::string SavedNotice(const std::string& file);
std::string LoadedNotice(const std::string& file);
std::string NothingToLoadNotice(const std::string& file);
// A file that could not be loaded, and why.
std::string NotLoadedNotice(const std::string& file, const std::string& reason);
// A rule changed while the world runs: the frame first played by it and the rules in force
// (their text, empty for the original's).
std::string RulesChangedNotice(long long frame, const std::string& rulesInForce);

}  // namespace zot
