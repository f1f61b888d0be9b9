// The session's files on the desktop: the numbered files of the window's keys, in the
// working directory.
#include "port/outputs/output_files.h"
#include "port/outputs/screenshot.h"
#include "port/run/session.h"

namespace zot {

namespace {
const std::string kStateFileEnding = ".state.png";
}  // namespace

// The screen as --screenshot writes it, in the first free numbered file.
void Session::TakeScreenshot() {
  const std::string name = FirstFreeNumberedFile(".png");
  std::string error;
  display_->ShowNotice(WriteScreenshot(name, error) ? SavedNotice(name) : error);
}

void Session::WriteNumberedState(SavedState& state) {
  const std::string name = FirstFreeNumberedFile(kStateFileEnding);
  std::string error;
  display_->ShowNotice(WriteStateFile(name, state, error) ? SavedNotice(name) : error);
}

// Puts the world of the newest numbered state in place and goes on from it; a file that
// cannot be loaded leaves everything as it was, and the display says why.
void Session::LoadNewestState() {
  const auto newest = NewestNumberedFile(kStateFileEnding);
  if (!newest || program_.loadState == nullptr) {
    display_->ShowNotice(NothingToLoadNotice(NumberedFileName(1, kStateFileEnding)));
    return;
  }
  std::string error;
  if (const auto state = ReadStateFile(*newest, error)) {
    if (PutWorldInPlace(*state, error)) {
      ZotlingsOfLoadedState();
      outputsFrame_ = frames.Begun();  // the outputs are told of the loaded world's frames
      navigation_.StateLoaded();
      status_.WorldLoaded();
      display_->ShowNotice(LoadedNotice(*newest));
      throw WorldLoaded{};
    }
    error = NotLoadedNotice(*newest, error);
  }
  display_->ShowNotice(error);
}

}  // namespace zot
