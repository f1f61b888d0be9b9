#include "port/displays/timeline_axes.h"

#include <algorithm>

#include "port/displays/timeline_columns.h"
#include "port/outputs/chart_scale.h"

namespace zot {

std::vector<long long> RoundTicks(long long last, int most) {
  return RoundTicksBetween(1, last, most);
}

namespace {
struct NumberUnit {
  long long unit;
  long long from;  // the least number written in it
  const char* suffix;
};
constexpr NumberUnit kUnits[] = {{1'000'000, 1'000'000, "M"}, {1'000, 10'000, "k"}};

// Exact in the unit with one decimal at most.
bool ExactIn(long long value, const NumberUnit& unit) { return value % (unit.unit / 10) == 0; }

std::string InUnit(long long value, const NumberUnit& unit) {
  std::string text = std::to_string(value / unit.unit);
  if (const long long tenths = value % unit.unit / (unit.unit / 10); tenths != 0) {
    text += "." + std::to_string(tenths);
  }
  return text + unit.suffix;
}
}  // namespace

std::string ShortNumber(long long value) {
  for (const NumberUnit& unit : kUnits) {
    if (value >= unit.from && ExactIn(value, unit)) return InUnit(value, unit);
  }
  return std::to_string(value);
}

std::vector<std::string> TickLabels(const std::vector<long long>& ticks) {
  std::vector<std::string> labels;
  const long long highest = ticks.empty() ? 0 : *std::max_element(ticks.begin(), ticks.end());
  const NumberUnit* chosen = nullptr;
  for (const NumberUnit& unit : kUnits) {
    if (highest >= unit.from &&
        std::all_of(ticks.begin(), ticks.end(), [&](long long t) { return ExactIn(t, unit); })) {
      chosen = &unit;
      break;
    }
  }
  for (const long long tick : ticks) {
    labels.push_back(chosen != nullptr ? InUnit(tick, *chosen) : std::to_string(tick));
  }
  return labels;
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
