#pragma once
// The window's line of notices under the picture (and under the timeline when it is shown):
// the run's status line and a moment's notice, in the platform's font. It is always there,
// black where there is nothing to say, so that the picture keeps its place as notices come
// and go.
#include <cstdint>
#include <string>
#include <vector>

namespace zot {

constexpr int kNoticeStripWidth = 640;  // as wide as the timeline panel
constexpr int kNoticeStripHeight = 34;  // three rows of text

namespace notice_colours {
constexpr std::uint32_t kBackground = 0x000000;
constexpr std::uint32_t kStatus = 0xDCC896;
constexpr std::uint32_t kMoment = 0x8CE6AA;
}  // namespace notice_colours

struct NoticeLines {
  std::string status;  // the run's lasting state
  std::string moment;  // a file saved or loaded, for a moment
  bool operator==(const NoticeLines&) const = default;
};

// The text rows the strip shows: the status over two rows at most, broken between words,
// then the moment's notice.
std::vector<std::string> NoticeRows(const NoticeLines& lines);

// The strip: kNoticeStripWidth x kNoticeStripHeight 0xRRGGBB pixels, row by row.
void DrawNoticeStrip(const NoticeLines& lines, std::vector<std::uint32_t>& pixels);

}  // namespace zot
