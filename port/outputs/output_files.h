#pragma once
// The files a run writes when it ends: screenshot, text screen and state dump. Each is
// written to a temporary name beside its target and renamed, so it is whole or absent.
#include <string>
#include <string_view>

namespace zot {

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// For files written bit by bit: the temporary name beside the target, and putting the
// finished file in place (or, when writing failed, removing it).
std::string TemporaryPathFor(const std::string& path);
bool PutInPlace(const std::string& temporary, const std::string& path, bool written,
                std::string& error);

// A PNG of the visible screen: indexed in graphics mode, RGB for the text screen.
bool WriteScreenshot(const std::string& path, std::string& error);
// The 25 rows of the text screen as UTF-8, trailing blanks cut.
std::string TextScreenAsUtf8();
// One row of the text screen, 0 at the top, without its trailing blanks.
std::string TextRowAsUtf8(int row);

}  // namespace zot
