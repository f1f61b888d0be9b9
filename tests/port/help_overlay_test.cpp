#include "port/displays/help_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/displays/pixel_text.h"

namespace zot {
namespace {

// Every text within the overlay, and none over another: the keys' column ends before what
// they do begins, whatever the longest keys and the longest description.
void ExpectEveryTextInPlace(std::span<const HelpSection> help, const std::string& which) {
  const std::vector<PlacedHelpText> placed = LayOutHelp(help);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const PlacedHelpText& a = placed[i];
    const int right = a.x + PixelCanvas::TextWidth(a.text);
    EXPECT_GE(a.x, 0) << which << ": " << a.text;
    EXPECT_LE(right, kHelpWidth) << which << ": " << a.text;
    EXPECT_LE(a.y + kGlyphSize, kHelpHeight) << which << ": " << a.text;
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const PlacedHelpText& b = placed[j];
      const bool rowsMeet = a.y < b.y + kGlyphSize && b.y < a.y + kGlyphSize;
      const bool columnsMeet = a.x < b.x + PixelCanvas::TextWidth(b.text) && b.x < right;
      EXPECT_FALSE(rowsMeet && columnsMeet)
          << which << ": '" << a.text << "' and '" << b.text << "'";
    }
  }
}

TEST(HelpOverlayTest, TheWindowsHelpFitsWithEveryColumnApart) {
  ExpectEveryTextInPlace(WindowHelp(), "the window's help");
}

TEST(HelpOverlayTest, LongKeysMoveTheColumnAndLongDescriptionsWrapAtAWord) {
  const HelpLine lines[] = {
      {"Ctrl+Shift+PageDown", "short"},
      {"x",
       "a description of many words that runs well past the right margin of the help, "
       "on and on, so that it takes three of the help's rows"},
      {"y", "averyveryveryveryveryveryveryveryveryveryveryveryverylongwordwithnospaceinitatall"}};
  const HelpSection sections[] = {{"Keys", lines}};
  ExpectEveryTextInPlace(sections, "long lines");

  std::string wrapped;
  int rows = 0;
  for (const PlacedHelpText& text : LayOutHelp(sections)) {
    if (text.text.starts_with("a description") || (rows > 0 && rows < 3)) {
      wrapped += (wrapped.empty() ? "" : " ") + std::string(text.text);
      ++rows;
    }
  }
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(wrapped, std::string(lines[1].does));  // cut at spaces only, nothing lost
}

}  // namespace
}  // namespace zot
