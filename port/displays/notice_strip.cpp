/*
 * Turns the two notices into at most three rows of text and paints them. NoticeRows wraps the
 * status and puts the moment's notice last, an order that DrawNoticeStrip relies on to choose the
 * colours.
 */
#include "port/displays/notice_strip.h"

#include <cstddef>

#include "port/displays/pixel_text.h"

namespace zot {

namespace {
constexpr int kMargin = 4;
constexpr int kRowHeight = 10;
constexpr std::size_t kStatusRows = 2;
// (640 - 2 * 4) / 8 = 79 characters.
constexpr std::size_t kRowLength = (kNoticeStripWidth - 2 * kMargin) / kGlyphSize;

// Breaks text between words into rows of kRowLength characters at most; a word longer than
// a row is cut.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at).substr(0, kRowLength);
    // The 1 is the space before the word: a row of 70 takes a word of 8, but one of 9 starts a new
    // row.
    if (!row.empty() && row.size() + 1 + word.size() > kRowLength) {
      rows.push_back(row);
      row.clear();
    }
    row += (row.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}
}  // namespace

std::vector<std::string> NoticeRows(const NoticeLines& lines) {
  std::vector<std::string> rows = Wrapped(lines.status);
  if (rows.size() > kStatusRows) {
    rows.resize(kStatusRows);
    std::string& last = rows.back();
    // Cuts to 76 characters first, so that the dots still fit in the row's 79.
    last = last.substr(0, kRowLength - 3) + "...";
  }
  if (!lines.moment.empty()) rows.push_back(lines.moment.substr(0, kRowLength));
  return rows;
}

void DrawNoticeStrip(const NoticeLines& lines, std::vector<std::uint32_t>& pixels) {
  PixelCanvas strip(pixels, kNoticeStripWidth, kNoticeStripHeight, notice_colours::kBackground);
  const std::vector<std::string> rows = NoticeRows(lines);
  // The moment's notice, when there is one, is the last row; those before it are the status.
  const std::size_t statusRows = rows.size() - (lines.moment.empty() ? 0 : 1);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Rows begin at y 3, 13 and 23, so the third ends within the strip's 34 pixels.
    strip.Text(kMargin, 3 + static_cast<int>(row) * kRowHeight, rows[row],
               row < statusRows ? notice_colours::kStatus : notice_colours::kMoment);
  }
}

}  // namespace zot
