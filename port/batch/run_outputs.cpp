#include "port/batch/run_outputs.h"

#include "port/batch/run_lineage.h"

namespace zot {

std::optional<RunResult> SummarizeRunOutputs(std::string_view statsCsv, std::string_view lineageCsv,
                                             const RunKey& key, const BatchSettings& settings,
                                             double seconds, std::string& error) {
  auto result = SummarizeRun(statsCsv, key, settings, error);
  if (!result) return std::nullopt;
  if (const auto lines = SummarizeLineage(lineageCsv)) {
    result->generationDepth = lines->generationDepth;
    result->linesAlive = lines->linesAlive;
    result->lineWon = lines->lineWon;
  }
  result->seconds = seconds;
  return result;
}

}  // namespace zot
