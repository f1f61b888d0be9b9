#pragma once
// What a batch keeps of a run's --lineage file: the deepest generation, how many of the
// last world's founders' lines have a live Zotling at the end, and which line won (the one
// with the most; none on a tie or when nobody lives).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zot {

struct RunLines {
  long long generationDepth = 0;
  long long linesAlive = 0;
  std::optional<long long> lineWon;  // the founder's place in its world, 1 to 6
};

// nullopt when the text is not a lineage file.
std::optional<RunLines> SummarizeLineage(std::string_view lineageCsv);

// The share of the runs won by each founder's line, as the report gives it: "lines won: #1
// 25%, #3 50%, none 25%" (the lines that won none left out); empty when no run tells.
std::string LinesWonText(const std::vector<std::optional<long long>>& linesWon, std::size_t runs);

}  // namespace zot
