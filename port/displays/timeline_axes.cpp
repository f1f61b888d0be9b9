/*
 * Works out the numbers and text of the timeline's scales and readout, without drawing. Tick
 * values from RoundTicks can be labelled by ShortNumber, while ReadoutOfFrame gathers one column's
 * figures for ReadoutLines to word. A readout whose frame is 0 stands for nothing to show and
 * becomes an empty list.
 */
#include "port/displays/timeline_axes.h"

#include <algorithm>

#include "port/displays/timeline_columns.h"
#include "port/outputs/chart_scale.h"

namespace zot {

std::vector<long long> RoundTicks(long long last, int most) {
  std::vector<long long> ticks;
  if (last < 1 || most < 1) return ticks;
  // Dividing rounded up keeps the count within most: 1000 with most 3 gives 334, so the step is
  // 500 and the ticks 500 and 1000.
  const long long step = RoundNumberAtLeast((last + most - 1) / most);
  for (long long tick = step; tick <= last; tick += step) ticks.push_back(tick);
  return ticks;
}

std::string ShortNumber(long long value) {
  const auto scaled = [&](long long unit, const char* suffix) {
    std::string text = std::to_string(value / unit);
    if (const long long tenths = value % unit / (unit / 10); tenths != 0) {
      text += "." + std::to_string(tenths);
    }
    return text + suffix;
  };
  // The remainder test keeps the one decimal exact: 2,500,000 gives "2.5M", while 1,250,000 fails
  // it and falls through to "1250k".
  if (value >= 1'000'000 && value % 100'000 == 0) return scaled(1'000'000, "M");
  if (value >= 10'000 && value % 100 == 0) return scaled(1'000, "k");
  return std::to_string(value);
}

TimelineReadout ReadoutOfFrame(const TimelineView& view, long long frame) {
  TimelineReadout readout;
  const std::size_t columns = view.population.size();
  if (view.lastFrame < 1 || columns == 0) return readout;
  readout.frame = std::clamp(frame, 1LL, view.lastFrame);
  const TimelineColumns layout(columns, view.lastFrame);
  const std::size_t column = layout.ColumnOf(readout.frame);
  // With 10 frames in 4 columns, frame 5 is in column 1, which holds frames 4 to 5.
  readout.firstFrame = layout.FramesBefore(column) + 1;
  readout.lastFrame = layout.FramesBefore(column + 1);
  readout.population = view.population[column];
  // A series shorter than population leaves its figure at 0.
  if (column < view.food.size()) readout.food = view.food[column];
  if (column < view.births.size()) readout.births = view.births[column];
  if (column < view.deaths.size()) readout.deaths = view.deaths[column];
  return readout;
}

std::vector<std::string> ReadoutLines(const TimelineReadout& readout) {
  if (readout.frame < 1) return {};
  std::string frame = "frame " + std::to_string(readout.frame);
  const bool many = readout.lastFrame > readout.firstFrame;
  if (many) {
    frame +=
        " (" + std::to_string(readout.firstFrame) + "-" + std::to_string(readout.lastFrame) + ")";
  }
  const std::string most = many ? " up to " : " ";
  return {
      frame,
      "population" + most + std::to_string(readout.population) + ", food" + most +
          std::to_string(readout.food),
      "births " + std::to_string(readout.births) + ", deaths " + std::to_string(readout.deaths)};
}

}  // namespace zot
