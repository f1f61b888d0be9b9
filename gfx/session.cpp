/*
 * Runs the program once and turns however it ends into an exit code. RunSession sets the seed, the
 * replay, the frame limit and the display, opens the recording and the statistics, and only then
 * calls entry. The outputs are written afterwards even when the start failed and entry was not
 * called. The first failure decides the exit code: a later step sets one only while it is still
 * kExitOk.
 */
#include "gfx/session.h"

#include <iostream>

#include "gfx/console.h"
#include "gfx/display.h"
#include "gfx/frames.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/output_files.h"
#include "gfx/recording.h"
#include "gfx/replay.h"
#include "gfx/run_statistics.h"
#include "gfx/runtime.h"
#include "gfx/stop_signals.h"

namespace zot {

namespace {
std::string StateDump(StateDumper dumpState) {
  JsonWriter json;
  json.BeginObject();
  json.Key("frames");
  json.Number(FramesBegun());
  json.Key("RandSeed");
  json.Number(RandSeed);
  json.Key("graphics");
  const GraphicsScreen& s = Graphics();
  json.BeginObject();
  json.Key("open");
  json.Bool(s.open);
  json.Key("driver");
  // A closed screen gives null for the driver and the mode, but 0 for the sizes and the colours.
  s.open ? json.Text(s.driver) : json.Null();
  json.Key("mode");
  s.open ? json.Number(s.mode) : json.Null();
  json.Key("width");
  json.Number(s.open ? s.width : 0);
  json.Key("height");
  json.Number(s.open ? s.height : 0);
  json.Key("colours");
  json.Number(s.open ? s.colours : 0);
  json.EndObject();
  if (dumpState != nullptr) {
    // Called while the top-level object is still open, so the program's keys land beside
    // "graphics" and not inside it.
    dumpState(json);
  }
  json.EndObject();
  return json.str() + "\n";
}

bool WriteOutputs(const Options& options, StateDumper dumpState) {
  bool ok = true;
  std::string error;
  // The write call is report's argument, so it has run and filled error before the body reads it.
  // A failure clears ok but does not stop the outputs after it.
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
    report(WriteFileAtomically(options.dump, StateDump(dumpState), error));
  }
  if (!options.saveReplay.empty()) {
    report(WriteFileAtomically(options.saveReplay, FormatReplay(SavedReplay(SeedUsed())), error));
  }
  report(FinishRecording(error));
  report(FinishStatistics(error));
  return ok;
}

// A failed start or a heap block that could not be had leaves its message on the text
// screen, which a headless run never shows and a window takes away as the program ends:
// the message goes to standard error as well.
void ReportLastTextLine() {
  // Searches upwards from the cursor's row: with Console.row at 3 it tries rows 2, 1 and 0, and
  // prints the first that is not empty.
  for (int row = Console.row - 1; row >= 0; --row) {
    if (const std::string line = TextRowAsUtf8(row); !line.empty()) {
      std::cerr << "zotlings: " << line << "\n";
      return;
    }
  }
}
}  // namespace

int RunSession(const Options& options, ProgramEntry entry, StateDumper dumpState) {
  CatchStopSignals();
  if (options.replay) {
    // A replay brings its own seed, and options.seed is then ignored.
    SetFixedSeed(options.replay->seed);
    StartReplay(*options.replay);
  } else {
    SetFixedSeed(options.seed);
  }
  if (!options.saveReplay.empty()) {
    StartSavingReplay();
  }
  SetFrameLimit(options.frames);
  int code = kExitOk;
  if (options.headless) {
    UseDisplay(MakeHeadlessDisplay());
  } else {
    std::string error;
    auto window = MakeWindowDisplay(
        WindowSettings{options.squarePixels, options.integerScale, options.fullscreen}, error);
    if (!window) {
      std::cerr << "zotlings: cannot open a window: " << error
                << " (use --headless to run without one)\n";
      code = kExitGraphicsFailure;
    } else {
      UseDisplay(std::move(window));
    }
  }
  // The outputs written while the program runs are opened before it starts.
  std::string error;
  // With no recording asked for, the left side is true and StartStatistics still runs; a recording
  // that fails to open skips it.
  if (code == kExitOk &&
      !((options.record.empty() || StartRecording(options.record, options.recordEvery, error)) &&
        StartStatistics(options.stats, options.plot, error))) {
    std::cerr << "zotlings: " << error << "\n";
    code = kExitOutputFailure;
  }
  if (code == kExitOk) {
    StartKeyScript(options.keys);
    try {
      entry();
    } catch (const ProgramExit& exit) {
      // A normal return from entry leaves kExitOk.
      code = exit.code;
    }
  }
  if (code == kExitGraphicsFailure || code == kExitHeapFailure) {
    ReportLastTextLine();
  }
  if (!WriteOutputs(options, dumpState) && code == kExitOk) {
    code = kExitOutputFailure;
  }
  UseDisplay(MakeHeadlessDisplay());
  return code;
}

}  // namespace zot
