/*
 * Writes the results of a batch's runs as CSV text, one table of runs and one of population
 * samples. Both put the same swept columns after the mode and seed: SweptColumns makes the
 * header's part from the settings and SweptFields a row's part from the run, so the two must agree
 * in number and order.
 */
#include "port/batch/batch_tables.h"

#include <cstdio>

namespace zot {

namespace {
template <typename Number>
std::string CsvField(Number value) {
  return std::to_string(value);
}
// An empty optional leaves its field empty but keeps its place, so the columns after it do not
// shift.
std::string CsvField(std::optional<long long> value) {
  return value ? std::to_string(*value) : std::string();
}
// A time, to the millisecond.
std::string CsvField(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string SweptColumns(const std::vector<std::string_view>& sweeps,
                         const std::optional<RuleChangeFrom>& change) {
  std::string columns;
  for (std::string_view name : sweeps) columns += "," + std::string(name);
  if (change) columns += "," + RuleChangeColumn(*change);
  return columns;
}

// Values go by position, without a look at their names: each run's variant must follow the order
// of the sweeps, and changedTo must be set just when the header has a column for it.
std::string SweptFields(const RunResult& run) {
  std::string fields;
  for (const RuleSetting& setting : run.variant) fields += "," + std::to_string(setting.value);
  if (run.changedTo) fields += "," + std::to_string(run.changedTo->value);
  return fields;
}
}  // namespace

std::string RunsCsv(const std::vector<RunResult>& runs, const std::vector<std::string_view>& sweeps,
                    const std::optional<RuleChangeFrom>& change) {
  std::string csv = "seed,mode" + SweptColumns(sweeps, change);
  for (const RunColumn& column : kRunColumns) {
    csv += ',';
    csv += column.name;
  }
  csv += '\n';
  for (const RunResult& r : runs) {
    csv += std::to_string(r.seed) + ',' + std::to_string(r.mode) + SweptFields(r);
    for (const RunColumn& column : kRunColumns) {
      csv += ',';
      // The type of the member that the column points to picks the CsvField overload.
      csv += std::visit([&](auto member) { return CsvField(r.*member); }, column.member);
    }
    csv += '\n';
  }
  return csv;
}

std::string PopulationCsv(const std::vector<RunResult>& runs,
                          const std::vector<std::string_view>& sweeps,
                          const std::optional<RuleChangeFrom>& change) {
  std::string csv = "mode,seed" + SweptColumns(sweeps, change) + ",frame,population\n";
  for (const RunResult& r : runs) {
    // The part that a run's rows share is built once: mode 1, seed 42 and a swept 640 give
    // "1,42,640,", and a sample of 35 at frame 600 completes it as "1,42,640,600,35".
    const std::string prefix =
        std::to_string(r.mode) + ',' + std::to_string(r.seed) + SweptFields(r) + ',';
    for (const auto& [frame, population] : r.population) {
      csv += prefix + std::to_string(frame) + ',' + std::to_string(population) + '\n';
    }
  }
  return csv;
}

}  // namespace zot
