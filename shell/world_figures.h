#pragma once
// The figures of the world for the run's statistics, read once a frame has ended: the
// population, the food pixels on the field, what changed the population during the frame,
// and the watched Zotling's age and satiety (null while no Zotling lives). Reading them
// changes nothing.
#include <nlohmann/json.hpp>

namespace zot {

void ReadWorldFigures(nlohmann::ordered_json& figures);

}  // namespace zot
