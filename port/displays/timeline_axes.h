#pragma once
// The timeline's scales, the same in the window's panel and the page (page.js does as these
// do): frame ticks at round steps, round marks under the highest population and food, numbers
// short enough for a label, and the figures under a point of the timeline.
#include <cstdint>
#include <string>
#include <vector>

#include "port/displays/display_backend.h"

namespace zot {

// The multiples of a round step (1, 2, 5 x 10^k) from the step up to last: at most `most` of
// them (most above 0), the step as small as that allows; none when last is below 1.
std::vector<long long> RoundTicks(long long last, int most);

// A number as a scale labels it: as it is below 10,000, else in thousands ("15k") or
// millions ("2.5M") where one decimal says it exactly, else as it is.
std::string ShortNumber(long long value);
// The labels of a scale's ticks in one unit for all of them, the one the highest would take
// where every tick says itself exactly in it: "2k 4k ... 10k 12k", never "8000 10k".
std::vector<std::string> TickLabels(const std::vector<long long>& ticks);

// The figures of the timeline's column that holds a frame: the frames it holds, its highest
// population and food, and its births and deaths.
struct TimelineReadout {
  long long frame = 0;  // the frame asked about
  long long firstFrame = 0;
  long long lastFrame = 0;
  std::uint32_t population = 0;
  std::uint32_t food = 0;
  std::uint32_t births = 0;
  std::uint32_t deaths = 0;
};
// Frame 1 to the view's lastFrame; all zero without columns.
TimelineReadout ReadoutOfFrame(const TimelineView& view, long long frame);
// The readout in three lines: "frame 120", "population 35, food 4210", "births 2, deaths 1";
// for a column of many frames "frame 5000 (4688-5000)", "population up to 120, food up to
// 9000", "births 31, deaths 28". None for a readout of no frame.
std::vector<std::string> ReadoutLines(const TimelineReadout& readout);

}  // namespace zot
