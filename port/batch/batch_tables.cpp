#include "port/batch/batch_tables.h"

#include <cstdio>

namespace zot {

std::string RunsCsv(const std::vector<RunResult>& runs) {
  std::string csv =
      "seed,mode,frames,extinct_frame,peak_population,peak_frame,final_population,births,"
      "deaths_hunger,deaths_age,deaths_fight,deaths_field,final_food,seconds\n";
  for (const RunResult& r : runs) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
    csv += std::to_string(r.seed) + ',' + std::to_string(r.mode) + ',' +
           std::to_string(r.framesRun) + ',' +
           (r.extinctFrame ? std::to_string(*r.extinctFrame) : std::string()) + ',' +
           std::to_string(r.peak) + ',' + std::to_string(r.peakFrame) + ',' +
           std::to_string(r.finalPopulation) + ',' + std::to_string(r.births) + ',' +
           std::to_string(r.deathsHunger) + ',' + std::to_string(r.deathsAge) + ',' +
           std::to_string(r.deathsFight) + ',' + std::to_string(r.deathsField) + ',' +
           std::to_string(r.finalFood) + ',' + seconds + '\n';
  }
  return csv;
}

std::string PopulationCsv(const std::vector<RunResult>& runs) {
  std::string csv = "mode,seed,frame,population\n";
  for (const RunResult& r : runs) {
    const std::string prefix = std::to_string(r.mode) + ',' + std::to_string(r.seed) + ',';
    for (const auto& [frame, population] : r.population) {
      csv += prefix + std::to_string(frame) + ',' + std::to_string(population) + '\n';
    }
  }
  return csv;
}

}  // namespace zot
