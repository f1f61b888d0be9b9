#pragma once
// --screenshot and the display's screenshot key: a PNG of the visible screen, indexed with
// the mode's palette in a graphics mode, RGB for the text screen.
#include <string>

namespace zot {

bool WriteScreenshot(const std::string& path, std::string& error);

}  // namespace zot
