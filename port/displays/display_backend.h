#pragma once
// The display backends: the real window, the web page, or none at all (headless), one for
// the whole session. A backend shows the screen and reports what the user did there: keys,
// and requests such as a screenshot. What a request does is the session's to decide.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/rules.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/wait_path.h"
#include "port/displays/inspector_view.h"
#include "port/displays/world_start.h"

namespace zot {

// What a user can ask of a display besides typing keys for the program.
enum class DisplayRequest {
  Screenshot,
  SaveState,  // at the next frame boundary
  LoadState,  // the newest saved state
  Quit,       // the window was closed
  Fullscreen,
  SquarePixels,
  IntegerScale,
  Back,     // some frames back in the session's history
  Forward,  // some frames forward, within the kept future
  PlayOn,   // from a frame gone back to, on through the kept future
};

// A rule changed during the session, as a timeline marks it: at the boundary after this
// many frames, the next frame begun the first played by it; its text "MealSatiety=60", and
// what it changed, "MealSatiety 35 to 60" (the text again where that is not known).
struct TimelineRuleChange {
  long long frame = 0;
  std::string text;
  std::string change;
  bool operator==(const TimelineRuleChange&) const = default;
};

// The session's history as a timeline shows it: population and food over every frame kept,
// in columns spread evenly over frames 1 to lastFrame (timeline_columns.h), the births and
// deaths of each column's frames, and where and how worlds began.
struct TimelineView {
  long long lastFrame = 0;
  long long shownFrame = 0;  // the frames begun of what the screen shows
  bool goneBack = false;     // waiting at a frame gone back to
  std::vector<long long> worldStarts;
  std::vector<WorldStartKind> worldStartKinds;  // one for each world start
  std::vector<std::uint16_t> population;        // each column's highest
  std::vector<std::uint32_t> food;
  std::vector<std::uint32_t> births;            // each column's, added up
  std::vector<std::uint32_t> deaths;            // of every cause
  std::vector<TimelineRuleChange> ruleChanges;  // in order, the kept future's among them
  bool operator==(const TimelineView&) const = default;
};

// A state file the user opened in a display that reads files itself (the page): the text
// of its state chunk over the picture's pixels.
struct OpenedStateFile {
  std::string name;  // as the user knows the file, for what the display says of it
  std::string chunkText;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// What a display tells the session, on the program's thread, as it takes it in.
class DisplayReports {
 public:
  virtual ~DisplayReports() = default;
  virtual void UserTyped(const Keystroke& key) = 0;
  virtual void UserAsked(DisplayRequest request) = 0;
  virtual void UserOpenedState(const OpenedStateFile& file) = 0;
  // Go to this frame of the session's history (a click on a timeline).
  virtual void UserWentTo(long long frame) = 0;
  // Change a rule of the world, as an event of the session at a frame boundary: the next
  // one, or at once while waiting at a frame gone to; the next frame begun is the first
  // played by it. Like a key for the program, it cuts a new branch of the history. The name
  // is the table's (common/rules.h); a name or a value that the table refuses is ignored.
  virtual void UserChangedRule(const RuleSetting& /*setting*/) {}
  // What the user asked of the inspector (port/displays/inspector_view.h).
  virtual void UserInspects(const InspectorAsk& /*ask*/) {}
};

// How a display's status line names the ways on from a frame gone to: the window's keys or
// the page's buttons; None: it shows no status line, and the session tells it nothing.
enum class StatusLine { None, WindowKeys, PageButtons };

// How the window shows the screen; the session switches each on the user's request.
struct WindowSettings {
  bool squarePixels = false;  // otherwise a 4:3 picture, as the original was shown
  bool integerScale = false;
  bool fullscreen = false;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // Where the display reports; the session sets it before the program runs.
  void ReportTo(DisplayReports& reports) { reports_ = &reports; }

  // Runs the program to its end and gives its exit code: on this thread, or (the window)
  // on a thread of its own while this one keeps the display.
  ZOT_WAIT_PATH virtual int Run(const std::function<int()>& program) { return program(); }
  // Takes in what the user did since the last look and shows the screen when it is due.
  // Cheap enough to be called at every KeyPressed.
  virtual void Poll() = 0;
  // Sleeps until the user did something, or for a moment at most, so that the session can
  // look for a stop now and then; false when no key can ever come.
  virtual bool WaitForKey() = 0;
  // Delay: sleeps so long without burning the processor, keeping the display alive.
  virtual void Pause(std::uint16_t milliseconds) = 0;
  // Words for the window's title beside the program's name; nothing without a window.
  virtual void SetCaptionDetail(const std::string& /*detail*/) {}
  // A short notice for the user, shown for a moment.
  virtual void ShowNotice(const std::string& /*notice*/) {}
  // The run's lasting state in a line (port/run/notices.h), shown until the next; empty:
  // nothing to say.
  virtual StatusLine StatusLineWords() const { return StatusLine::None; }
  virtual void ShowStatus(const std::string& /*status*/) {}
  virtual void ApplySettings(const WindowSettings& /*settings*/) {}
  // A state saved on request, for a display that hands files to the user itself (the
  // page); false when the session is to write it.
  virtual bool TakeSavedState(const std::string& /*chunkText*/, const GraphicsScreen& /*screen*/) {
    return false;
  }
  // Whether the display shows a timeline now, and the timeline to show.
  virtual bool WantsTimeline() const { return false; }
  // Whether the user reads what the display shows over the world (its help): the session
  // holds the world at the next frame boundary until it is closed.
  virtual bool HoldsTheWorld() const { return false; }
  virtual void ShowTimeline(const TimelineView& /*timeline*/) {}
  // The rules the world plays by from the next frame on: those in force, with the changes
  // asked for and not yet applied over them. Told at the start and after every change.
  virtual void ShowRules(const WorldRules& /*rules*/) {}
  // The inspector's selected Zotling, handed over between the program's updates.
  virtual void ShowInspection(const InspectionView& /*view*/) {}
  // The program has ended with this exit code.
  virtual void ProgramEnded(int /*exitCode*/) {}

 protected:
  DisplayReports& Reports() { return *reports_; }

 private:
  DisplayReports* reports_ = nullptr;
};

// The window, or null with the reason in error when none can be opened.
std::unique_ptr<DisplayBackend> MakeWindowDisplay(const WindowSettings& settings,
                                                  std::string& error);
std::unique_ptr<DisplayBackend> MakeHeadlessDisplay();

}  // namespace zot
