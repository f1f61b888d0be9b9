#pragma once
// The program's process-wide variables copied as they are, cheap enough to take at every
// frame, and written out later under their names: the dump's fields, and a saved state's,
// which are the dump's with the view image, the texts and the pass's counts.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/population_counts.h"
#include "sim/zotling_table.h"

namespace zot {

struct ProgramSnapshot {
  std::int16_t zotlingCount, currentZotling, otherZotling, scanRound, scanX, scanY, mateIndex,
      preyIndex, jitterDir, watchedZotling, tickDelay, growX, growY, growPixel, growShape,
      graphDriver, graphMode;
  std::uint8_t lastKey;
  SlotArray<std::int16_t> posX, posY, bodyColour, groundColour, seenColour, sight, satiety, age,
      foodX, foodY;
  SlotArray<std::uint8_t> mateFound, preyFound, foodTargeted;
  std::string versionText, numberText;
  bool hasViewImage;
  std::vector<std::uint8_t> viewImage;
  PopulationCounts passCounts;

  static ProgramSnapshot Now();
};

void WriteDumpFields(nlohmann::ordered_json& json, const ProgramSnapshot& snapshot);
void WriteStateFields(nlohmann::ordered_json& json, const ProgramSnapshot& snapshot);

}  // namespace zot
