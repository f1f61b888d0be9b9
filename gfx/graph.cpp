// Graphics modes: drivers, InitGraph with autodetection, errors and CloseGraph.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "gfx/console.h"
#include "gfx/default_palettes.h"
#include "gfx/devices.h"
#include "gfx/dos_path.h"
#include "gfx/driver_file.h"
#include "gfx/graph_state.h"
#include "gfx/runtime.h"

namespace zot {

using graph_internal::State;

namespace graph_internal {
GraphState State;
WatchedArea Watched[kWatchedAreas];

// Bound to a member of State, so it stays valid as long as State is assigned to in place, as
// ResetGraphics and RestoreGraphics do.
const GraphicsScreen& Screen = State.screen;

void ModeNotOpen() {
  WriteLn("BGI Error: Graphics not initialized (use InitGraph)");
  Halt(1);
}

// Halts the program instead of returning an error, so code after the call can rely on an open
// mode.
void RequireOpenMode() {
  if (!State.screen.open) ModeNotOpen();
}
}  // namespace graph_internal

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

enum class LoadOutcome { Loaded, NotFound, Invalid, TooLarge };

// NotFound is kept apart from the other failures because LoadDriver tries a second place only for
// that one.
LoadOutcome LoadFile(const std::string& dosPath, DriverInfo& info) {
  const auto hostPath = MapDosPath(dosPath);
  std::error_code ec;
  if (!hostPath || !std::filesystem::is_regular_file(*hostPath, ec)) {
    return LoadOutcome::NotFound;
  }
  std::ifstream in(*hostPath, std::ios::binary);
  if (!in) {
    return LoadOutcome::NotFound;
  }
  const auto size = std::filesystem::file_size(*hostPath, ec);
  if (ec) {
    return LoadOutcome::Invalid;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory and gets its own
  // error code.
  if (size > kMaxDriverFileBytes) {
    return LoadOutcome::TooLarge;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.peek() != std::ifstream::traits_type::eof()) {
    return LoadOutcome::Invalid;  // changed under us, or unreadable
  }
  return DecodeDriverFile(bytes, info) ? LoadOutcome::Loaded : LoadOutcome::Invalid;
}

// A driver file built into the program, wherever the program looks for it.
LoadOutcome LoadBuiltIn(const std::string& fileName, DriverInfo& info) {
  const BuiltInDriverFiles files = BuiltInDrivers();
  const auto bytes = files != nullptr ? files(fileName) : std::nullopt;
  if (!bytes) return LoadOutcome::NotFound;
  if (bytes->size() > kMaxDriverFileBytes) return LoadOutcome::TooLarge;
  return DecodeDriverFile(*bytes, info) ? LoadOutcome::Loaded : LoadOutcome::Invalid;
}

// Looks for the driver's file among those built in, under the directory, then in the
// working directory.
int LoadDriver(const std::string& name, std::string_view directory, DriverInfo& info) {
  State.driverFileName = name + ".BGI";
  std::string first(directory);
  if (!first.empty() && first.back() != ':' && first.back() != '\\') {
    first += '\\';
  }
  first += State.driverFileName;
  LoadOutcome outcome = LoadBuiltIn(State.driverFileName, info);
  if (outcome == LoadOutcome::NotFound) outcome = LoadFile(first, info);
  if (outcome == LoadOutcome::NotFound && !directory.empty()) {
    outcome = LoadFile(State.driverFileName, info);
  }
  switch (outcome) {
    case LoadOutcome::Loaded: return info.name == name ? grOk : grInvalidDriver;
    case LoadOutcome::NotFound: return grFileNotFound;
    case LoadOutcome::TooLarge: return grNoLoadMem;
    case LoadOutcome::Invalid: break;
  }
  return grInvalidDriver;
}

// Indexed by mode number, so the order must follow VGALo, VGAMed and VGAHi.
const DriverMode kVgaModes[] = {{640, 200, 16}, {640, 350, 16}, {640, 480, 16}};

// Starts the mode with a blank screen, the default palette and fresh drawing settings, so nothing
// set in an earlier mode carries over. The registered drivers and the pending result are left
// alone.
void OpenMode(const std::string& driverName, int mode, const DriverMode& m) {
  CurrentDisplay().ModeOpened(m.width, m.height, m.colours);
  GraphicsScreen& s = State.screen;
  s.open = true;
  s.driver = driverName;
  s.mode = mode;
  s.width = m.width;
  s.height = m.height;
  s.colours = m.colours;
  s.pixels.assign(static_cast<std::size_t>(m.width) * m.height, 0);
  if (m.colours == 256) {
    FillDefaultPalette256(s.palette);
  } else {
    FillDefaultPalette16(s.palette);
  }
  // The highest colour number: 15 in a 16-colour mode, 255 in a 256-colour one.
  State.colour = m.colours - 1;
  State.lineStyle = SolidLn;
  State.linePattern = 0xFFFF;
  State.lineThickness = NormWidth;
  State.text = TextSettingsType{};
  graph_internal::Drawn();
}

// Opens driver number `driver` in `mode`, loading its file when it is a user driver.
int StartDriver(std::int16_t driver, std::int16_t mode, std::string_view directory) {
  if (driver == VGA) {
    if (mode < VGALo || mode > VGAHi) {
      return grInvalidMode;
    }
    OpenMode("VGA", mode, kVgaModes[mode]);
    return grOk;
  }
  // User driver 12 is entry 2 of the list. A number below FirstUserDriver other than VGA gives a
  // negative index and ends as grNotDetected.
  const int index = driver - FirstUserDriver;
  if (index < 0 || index >= static_cast<int>(State.userDrivers.size())) {
    return grNotDetected;
  }
  const std::string& name = State.userDrivers[static_cast<std::size_t>(index)].name;
  DriverInfo info;
  if (const int error = LoadDriver(Upper(name), directory, info); error != grOk) {
    return error;
  }
  // This can be checked only after loading, since the file says how many modes there are. OpenMode
  // runs last, so a failure opens nothing.
  if (mode < 0 || mode >= static_cast<int>(info.modes.size())) {
    return grInvalidMode;
  }
  OpenMode(name, mode, info.modes[static_cast<std::size_t>(mode)]);
  return grOk;
}

}  // namespace

// Names are compared without regard to case. Registering a known name again replaces its detect
// routine and keeps its number and first spelling. Numbers come from the position in the list, so
// reordering or removing entries would change what callers hold.
std::int16_t InstallUserDriver(std::string_view name, DetectRoutine detect) {
  const std::string key = Upper(name);
  auto& drivers = State.userDrivers;
  auto it = std::find_if(drivers.begin(), drivers.end(),
                         [&](const graph_internal::UserDriver& d) { return Upper(d.name) == key; });
  if (it == drivers.end()) {
    drivers.push_back({std::string(name), detect});
    it = drivers.end() - 1;
  } else {
    it->detect = detect;
  }
  return static_cast<std::int16_t>(FirstUserDriver + (it - drivers.begin()));
}

// An open mode is closed first, so a failed call leaves no mode open. Driver and mode are worked
// on as copies and written back on success; on failure only driver changes.
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view path) {
  if (State.screen.open) {
    CloseGraph();
  }
  std::int16_t chosenDriver = driver;
  std::int16_t chosenMode = mode;
  if (driver == Detect) {
    chosenDriver = -1;
    for (std::size_t i = 0; i < State.userDrivers.size(); ++i) {
      const DetectRoutine detect = State.userDrivers[i].detect;
      // Routines are asked in order of registration, and the first answer of 0 or more wins and is
      // the mode to open. A driver without a routine, as RestoreGraphics leaves them, counts as
      // not found.
      const std::int16_t answer = detect != nullptr ? detect() : -1;
      if (answer >= 0) {
        chosenDriver = static_cast<std::int16_t>(FirstUserDriver + i);
        chosenMode = answer;
        break;
      }
    }
    if (chosenDriver < 0) {  // the hardware probe finds a VGA card
      chosenDriver = VGA;
      chosenMode = VGAHi;
    }
  }
  const int error = StartDriver(chosenDriver, chosenMode, path);
  State.result = error;
  if (error != grOk) {
    // The error code overwrites the driver number, so a caller must set driver again before a
    // retry: -3 passed back in would end as grNotDetected.
    driver = static_cast<std::int16_t>(error);
    return;
  }
  driver = chosenDriver;
  mode = chosenMode;
}

// Reading clears the result, so a second call in a row returns grOk; a caller that needs the code
// twice must keep it.
std::int16_t GraphResult() {
  const int result = State.result;
  State.result = grOk;
  return static_cast<std::int16_t>(result);
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found (" + State.driverFileName + ")";
    case grInvalidDriver: return "Invalid device driver file (" + State.driverFileName + ")";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    default: return "Graphics error";
  }
}

void CloseGraph() {
  if (!State.screen.open) {
    return;
  }
  // Only the flag changes: the pixels, size and palette stay in place until the next mode is
  // opened, and the registered drivers stay registered.
  State.screen.open = false;
  graph_internal::Drawn();
}

const GraphicsScreen& Graphics() { return State.screen; }

GraphicsSettings CurrentGraphicsSettings() {
  GraphicsSettings settings;
  // Assigning through the base class copies just the settings both types share; the drivers follow
  // by name, as their routines are function pointers that cannot be kept across runs.
  static_cast<GraphicsLibrarySettings&>(settings) = State;
  for (const graph_internal::UserDriver& driver : State.userDrivers) {
    settings.userDrivers.push_back(driver.name);
  }
  return settings;
}

void RestoreGraphics(const GraphicsScreen& screen, const GraphicsSettings& settings) {
  State.screen = screen;
  static_cast<GraphicsLibrarySettings&>(State) = settings;
  State.userDrivers.clear();
  for (const std::string& name : settings.userDrivers) {
    // Added in their kept order, so each driver gets its old number back.
    State.userDrivers.push_back({name, nullptr});
  }
  graph_internal::Drawn();
}

void ResetGraphics() {
  State = graph_internal::GraphState{};
  // The counts stand outside State and are raised, not zeroed, so a caller comparing against a
  // remembered count sees that the screen changed.
  for (graph_internal::WatchedArea& area : graph_internal::Watched) ++area.drawings;
}

// The count does not change here, so a caller that moves an area must itself drop what it kept of
// the old one. The area number must be from 0 to kWatchedAreas - 1.
void WatchScreenArea(int area, int left, int top, int right, int bottom) {
  graph_internal::WatchedArea& watched = graph_internal::Watched[area];
  watched.left = left;
  watched.top = top;
  watched.right = right;
  watched.bottom = bottom;
}

std::uint64_t DrawingsInWatchedArea(int area) { return graph_internal::Watched[area].drawings; }

}  // namespace zot
