#pragma once
// --stats and --plot: the figures of every main-loop frame, as a CSV file with one row a
// frame, and as a picture of population and food over time (SVG).
#include <nlohmann/json.hpp>
#include <string>

namespace zot {

bool StartStatistics(const std::string& csvPath, const std::string& plotPath, std::string& error);
bool StatisticsWanted();
// The figures of a world once a frame has ended, by the names of the file's columns after
// "frame": whole numbers, or null where there is none (no Zotling to watch).
void RecordFrameFigures(long long frame, const nlohmann::ordered_json& figures);
// Puts the files in place; false with a message on failure.
bool FinishStatistics(std::string& error);

}  // namespace zot
