/*
 * Puts one object in the place of the platform's display, key source and clock, so that drawing,
 * key reads and pauses pass through the run's bookkeeping on their way to the current display
 * backend. It takes the calls from UseRunDevices until LeaveRunDevices.
 */
#include "port/run/run_devices.h"

#include <chrono>

#include "gfx/devices.h"
#include "port/displays/display_backend.h"
#include "port/outputs/recording.h"
#include "port/outputs/run_statistics.h"
#include "port/run/frames.h"
#include "port/run/key_script_player.h"
#include "port/run/replay.h"
#include "port/run/stop_signals.h"
#include "port/states/state_keeping.h"

namespace zot {

namespace {
class RunDevices final : public Display, public KeySource, public Clock {
 public:
  FigureReader readFigures = nullptr;

  void ModeOpened(int width, int height, int colours) override {
    NoteModeOpened(width, height, colours);
    ForgetKeptState();
  }
  void FrameBegins() override { BeginFrame(); }
  void FrameEnded() override {
    // The null test comes first, as the reader may be null; without statistics the figures are not
    // read at all.
    if (readFigures != nullptr && StatisticsWanted()) {
      RecordFrameFigures(FramesBegun(), readFigures());
    }
  }
  void SetCaptionDetail(const std::string& detail) override {
    CurrentDisplayBackend().SetCaptionDetail(detail);
  }

  void KeyboardCallBegins(bool reading) override {
    if (reading) {
      RecordTextScreen();
    }
    BeginStep(StepKind::KeyboardCall);
  }
  void KeyboardCallEnds() override { EndKeyboardCall(); }
  void Poll() override {
    StopIfAsked();
    CurrentDisplayBackend().Poll();
  }
  bool AwaitKeys() override {
    // Script keys go before replay keys: the replay gives one up early only when the script
    // released none.
    if (ReleaseNextScriptKeysNow() || ReleaseNextReplayKeyNow()) {
      return true;  // an edited replay's key may come later than this wait
    }
    return CurrentDisplayBackend().WaitForKey();
  }
  void KeyTyped(const Keystroke& key) override { NoteKeyTyped(key); }

  void Sleep(std::uint16_t milliseconds) override {
    BeginStep(StepKind::Pause);
    // The deadline is counted from here, after the step's work: Sleep(50) asks for 50 ms from this
    // line, on a clock that setting the system time does not move.
    CurrentDisplayBackend().SleepUntil(std::chrono::steady_clock::now() +
                                       std::chrono::milliseconds(milliseconds));
    StopIfAsked();
  }
};

RunDevices devices;
}  // namespace

void UseRunDevices(FigureReader readFigures) {
  devices.readFigures = readFigures;
  SetFrameHooks({KeepStateAtFrameBoundary, RecordFrameStart});
  UseDevices(&devices, &devices, &devices);
}

void LeaveRunDevices() {
  SetFrameHooks({});
  UseDevices(nullptr, nullptr, nullptr);
}

}  // namespace zot
