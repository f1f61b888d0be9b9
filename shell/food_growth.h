#pragma once
// Food spreads by itself: blobs of food drawn wherever a random probe lands on food.
#include <cstdint>

namespace zot {

extern std::int16_t GrowX;
extern std::int16_t GrowY;
extern std::int16_t GrowPixel;
extern std::int16_t GrowShape;

// Rules.FoodProbes probes of the field (56 in the original), each drawing a whole blob of
// food where it finds food.
void GrowFood();

}  // namespace zot
