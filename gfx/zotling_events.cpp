/*
 * Holds the listener pointer, null at the start, and the field names, whose order must match
 * ZotlingFields' values.
 */
#include "gfx/zotling_events.h"

namespace zot {

ZotlingEvents* ZotlingListener = nullptr;

const std::array<const char*, kZotlingFieldCount> kZotlingFieldNames = {
    "PosX",      "PosY",      "BodyColour",   "GroundColour", "SeenColour", "Sight", "Satiety",
    "MateFound", "PreyFound", "FoodTargeted", "Age",          "FoodX",      "FoodY"};

}  // namespace zot
