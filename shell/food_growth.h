#pragma once
// Food spreads by itself: blobs of food drawn wherever a random probe lands on food.
#include <cstdint>

#include "shell/world.h"

namespace zot {

// Rules.FoodProbes probes of the field (56 in the original), each drawing a whole blob of
// food where it finds food.
void GrowFood();

}  // namespace zot
