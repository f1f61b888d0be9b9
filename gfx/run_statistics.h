#pragma once
// --stats and --plot: the figures of every main-loop frame, as a CSV file with one row a
// frame, and as a picture of population and food over time (SVG).
#include <optional>
#include <string>

namespace zot {

struct FrameFigures {
  long long frame = 0;
  long population = 0;
  long food = 0;  // food pixels on the field
  long births = 0;
  long deathsByHunger = 0;
  long deathsByAge = 0;
  long deathsInFights = 0;
  long deathsLeavingTheField = 0;
  std::optional<long> watchedAge;  // none while no Zotling lives
  std::optional<long> watchedSatiety;
};

bool StartStatistics(const std::string& csvPath, const std::string& plotPath, std::string& error);
bool StatisticsWanted();
void RecordFrameFigures(const FrameFigures& figures);
// Puts the files in place; false with a message on failure.
bool FinishStatistics(std::string& error);

}  // namespace zot
