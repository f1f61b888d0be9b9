#include "port/run/session.h"

#include <iostream>

#include "gfx/console.h"
#include "gfx/runtime.h"
#include "port/displays/display_backend.h"
#include "port/outputs/dump.h"
#include "port/outputs/output_files.h"
#include "port/outputs/recording.h"
#include "port/outputs/run_statistics.h"
#include "port/run/frames.h"
#include "port/run/key_script_player.h"
#include "port/run/replay.h"
#include "port/run/run_devices.h"
#include "port/run/stop_signals.h"
#include "port/states/state_keeping.h"

namespace zot {

namespace {
bool WriteOutputs(const Options& options, StateDumper dumpState) {
  bool ok = true;
  std::string error;
  auto report = [&](bool written) {
    if (!written) {
      std::cerr << "zotlings: " << error << "\n";
      ok = false;
    }
  };
  if (!options.screenshot.empty()) {
    report(WriteScreenshot(options.screenshot, error));
  }
  if (!options.text.empty()) {
    report(WriteFileAtomically(options.text, TextScreenAsUtf8(), error));
  }
  if (!options.dump.empty()) {
    report(WriteFileAtomically(options.dump, StateDumpText(dumpState), error));
  }
  if (!options.saveReplay.empty()) {
    report(WriteFileAtomically(options.saveReplay, FormatReplay(SavedReplay(SeedUsed())), error));
  }
  if (!options.saveState.empty()) {
    report(WriteKeptState(options.saveState, error));
  }
  report(FinishRecording(error));
  report(FinishStatistics(error));
  return ok;
}

// Puts the loaded world in place before anything runs; false with the fault reported.
bool LoadState(const Options& options, const Program& program) {
  std::string error;
  if (!PutStateInPlace(*options.loadState, program.loadState, error)) {
    std::cerr << "zotlings: --load-state " << options.loadStatePath << ": " << error << "\n";
    return false;
  }
  return true;
}

// A failed start or a heap block that could not be had leaves its message on the text
// screen, which a headless run never shows and a window takes away as the program ends:
// the message goes to standard error as well.
void ReportLastTextLine() {
  for (int row = Console.row - 1; row >= 0; --row) {
    if (const std::string line = TextRowAsUtf8(row); !line.empty()) {
      std::cerr << "zotlings: " << line << "\n";
      return;
    }
  }
}
}  // namespace

int RunSession(const Options& options, const Program& program) {
  if (options.loadState && !LoadState(options, program)) {
    return kExitUsage;
  }
  CatchStopSignals();
  if (options.replay) {
    SetFixedSeed(options.replay->seed);
    StartReplay(*options.replay);
  } else {
    SetFixedSeed(options.seed);
  }
  if (!options.saveReplay.empty()) {
    StartSavingReplay();
    if (options.loadState) {
      NoteStateLoaded({options.loadStatePath, options.loadState->checksum});
    }
  }
  SetFrameLimit(options.frames);
  UseProgramStates(program.keepState, program.loadState);
  if (!options.saveState.empty()) {
    StartKeepingStates();
  }
  int code = kExitOk;
  if (options.headless) {
    UseDisplayBackend(MakeHeadlessDisplay());
  } else {
    std::string error;
    auto window = MakeWindowDisplay(
        WindowSettings{options.squarePixels, options.integerScale, options.fullscreen}, error);
    if (!window) {
      std::cerr << "zotlings: cannot open a window: " << error
                << " (use --headless to run without one)\n";
      code = kExitGraphicsFailure;
    } else {
      UseDisplayBackend(std::move(window));
    }
  }
  // The outputs written while the program runs are opened before it starts.
  std::string error;
  if (code == kExitOk &&
      !((options.record.empty() || StartRecording(options.record, options.recordEvery, error)) &&
        StartStatistics(options.stats, options.plot, error))) {
    std::cerr << "zotlings: " << error << "\n";
    code = kExitOutputFailure;
  }
  if (code == kExitOk) {
    UseRunDevices(program.readFigures);
    StartKeyScript(options.keys);
    code = CurrentDisplayBackend().Run([&] {
      for (bool resume = options.loadState.has_value();;) {
        try {
          (resume ? program.resume : program.run)();
        } catch (const ProgramExit& exit) {
          return exit.code;
        } catch (const WorldLoaded&) {
          resume = true;  // F9 in the window: the loaded world goes on
        }
      }
    });
  }
  if (code == kExitGraphicsFailure || code == kExitHeapFailure) {
    ReportLastTextLine();
  }
  if (!WriteOutputs(options, program.dumpState) && code == kExitOk) {
    code = kExitOutputFailure;
  }
  LeaveRunDevices();
  UseDisplayBackend(MakeHeadlessDisplay());
  return code;
}

}  // namespace zot
