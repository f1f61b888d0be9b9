#pragma once
// --record: an animated GIF of the run. A picture is taken just before every Nth
// main-loop frame begins, whenever a key is read while the text screen is shown and it
// changed since the last picture (so that a recording starts at the title), and at the
// end. Every picture fills a 640 x 480 canvas: the 320 x 200 mode doubled, the others as
// they are, with the mode's palette.
#include <string>

namespace zot {

bool StartRecording(const std::string& path, long long every, std::string& error);
bool Recording();
void RecordFrameStart(long long framesBegun);
void RecordTextScreen();
// Takes the last picture and puts the file in place; false with a message on failure.
bool FinishRecording(std::string& error);

}  // namespace zot
