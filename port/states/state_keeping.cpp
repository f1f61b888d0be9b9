#include "port/states/state_keeping.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "port/displays/display_backend.h"
#include "port/run/frames.h"

namespace zot {

namespace {
StateKeeper keeper = nullptr;
StateLoader loader = nullptr;
bool keeping = false;
std::optional<SavedState> kept;
bool numberedSaveAsked = false;

std::string NumberedStateName(int number) {
  char name[40];
  std::snprintf(name, sizeof name, "zotlings-%04d.state.png", number);
  return name;
}

void SaveNumberedState(long long framesBegun) {
  std::string name;
  for (int number = 1; name.empty(); ++number) {
    if (access(NumberedStateName(number).c_str(), F_OK) != 0) name = NumberedStateName(number);
  }
  SavedState state = CaptureState(framesBegun, keeper);
  std::string error;
  CurrentDisplayBackend().ShowNotice(WriteStateFile(name, state, error) ? "saved " + name : error);
}
}  // namespace

void UseProgramStates(StateKeeper keepProgram, StateLoader loadProgram) {
  keeper = keepProgram;
  loader = loadProgram;
}

void StartKeepingStates() {
  keeping = true;
  kept.reset();
}

void KeepStateAtFrameBoundary(long long framesBegun) {
  if (keeping) {
    kept = CaptureState(framesBegun, keeper);
  }
  if (numberedSaveAsked) {
    numberedSaveAsked = false;
    SaveNumberedState(framesBegun);
  }
}

void ForgetKeptState() { kept.reset(); }

bool WriteKeptState(const std::string& path, std::string& error) {
  if (!kept || !Graphics().open) {
    error = "no state to write in " + path + ": the run did not end inside a world";
    return false;
  }
  return WriteStateFile(path, *kept, error);
}

void AskToSaveNumberedState() { numberedSaveAsked = true; }

void LoadNewestNumberedState() {
  int newest = 0;
  for (int number = 1; access(NumberedStateName(number).c_str(), F_OK) == 0; ++number) {
    newest = number;
  }
  if (newest == 0 || loader == nullptr) {
    CurrentDisplayBackend().ShowNotice("no " + NumberedStateName(1) + " to load");
    return;
  }
  std::string error;
  const std::optional<SavedState> state = ReadStateFile(NumberedStateName(newest), error);
  if (state) {
    if (PutStateInPlace(*state, loader, error)) {
      kept.reset();
      CurrentDisplayBackend().ShowNotice("loaded " + NumberedStateName(newest));
      throw WorldLoaded{};
    }
    error = NumberedStateName(newest) + ": " + error;
  }
  CurrentDisplayBackend().ShowNotice(error);
}

}  // namespace zot
