#include "shell/state_dump.h"

#include "shell/food_growth.h"
#include "shell/main_loop.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
void Field(JsonWriter& json, const char* name, long long value) {
  json.Key(name);
  json.Number(value);
}

template <typename T>
void Slots(JsonWriter& json, const char* name, const SlotArray<T>& field) {
  json.Key(name);
  json.NumberArray(field.FirstSlot(), MaxZotlings);
}
}  // namespace

void DumpProgramState(JsonWriter& json) {
  Field(json, "ZotlingCount", ZotlingCount);
  Field(json, "CurrentZotling", CurrentZotling);
  Field(json, "OtherZotling", OtherZotling);
  Field(json, "ScanRound", ScanRound);
  Field(json, "ScanX", ScanX);
  Field(json, "ScanY", ScanY);
  Field(json, "MateIndex", MateIndex);
  Field(json, "PreyIndex", PreyIndex);
  Field(json, "JitterDir", JitterDir);
  Field(json, "WatchedZotling", WatchedZotling);
  Field(json, "TickDelay", TickDelay);
  Field(json, "LastKey", LastKey);
  Field(json, "GrowX", GrowX);
  Field(json, "GrowY", GrowY);
  Field(json, "GrowPixel", GrowPixel);
  Field(json, "GrowShape", GrowShape);
  json.Key("slots");
  json.BeginObject();
  Slots(json, "PosX", PosX);
  Slots(json, "PosY", PosY);
  Slots(json, "BodyColour", BodyColour);
  Slots(json, "GroundColour", GroundColour);
  Slots(json, "SeenColour", SeenColour);
  Slots(json, "Sight", Sight);
  Slots(json, "Satiety", Satiety);
  Slots(json, "MateFound", MateFound);
  Slots(json, "PreyFound", PreyFound);
  Slots(json, "FoodTargeted", FoodTargeted);
  Slots(json, "Age", Age);
  Slots(json, "FoodX", FoodX);
  Slots(json, "FoodY", FoodY);
  json.EndObject();
}

}  // namespace zot
