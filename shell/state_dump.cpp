#include "shell/state_dump.h"

#include <vector>

#include "shell/food_growth.h"
#include "shell/main_loop.h"
#include "shell/program_snapshot.h"
#include "shell/title_screen.h"
#include "sim/status_bar.h"
#include "sim/tick.h"

namespace zot {

namespace {
using Json = nlohmann::ordered_json;

template <typename T>
void Slots(Json& json, const char* name, const SlotArray<T>& field) {
  const T* first = field.FirstSlot();
  json[name] = std::vector<long long>(first, first + MaxZotlings);
}

// As unsigned bytes, 0 to 255, which is what a state's texts may hold.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
}  // namespace

ProgramSnapshot ProgramSnapshot::Now() {
  ProgramSnapshot s{ZotlingCount, CurrentZotling,
                    OtherZotling, ScanRound,
                    ScanX,        ScanY,
                    MateIndex,    PreyIndex,
                    JitterDir,    WatchedZotling,
                    TickDelay,    GrowX,
                    GrowY,        GrowPixel,
                    GrowShape,    GraphDriver,
                    GraphMode,    LastKey,
                    PosX,         PosY,
                    BodyColour,   GroundColour,
                    SeenColour,   Sight,
                    Satiety,      Age,
                    FoodX,        FoodY,
                    MateFound,    PreyFound,
                    FoodTargeted, VersionText,
                    NumberText,   ViewImage != nullptr,
                    {},           PassCounts};
  if (ViewImage != nullptr) {
    const auto* bytes = static_cast<const std::uint8_t*>(ViewImage);
    s.viewImage.assign(bytes, bytes + ViewImageSize);
  }
  return s;
}

void WriteDumpFields(Json& json, const ProgramSnapshot& s) {
  json["ZotlingCount"] = s.zotlingCount;
  json["CurrentZotling"] = s.currentZotling;
  json["OtherZotling"] = s.otherZotling;
  json["ScanRound"] = s.scanRound;
  json["ScanX"] = s.scanX;
  json["ScanY"] = s.scanY;
  json["MateIndex"] = s.mateIndex;
  json["PreyIndex"] = s.preyIndex;
  json["JitterDir"] = s.jitterDir;
  json["WatchedZotling"] = s.watchedZotling;
  json["TickDelay"] = s.tickDelay;
  json["LastKey"] = s.lastKey;
  json["GrowX"] = s.growX;
  json["GrowY"] = s.growY;
  json["GrowPixel"] = s.growPixel;
  json["GrowShape"] = s.growShape;
  Json& slots = json["slots"];
  Slots(slots, "PosX", s.posX);
  Slots(slots, "PosY", s.posY);
  Slots(slots, "BodyColour", s.bodyColour);
  Slots(slots, "GroundColour", s.groundColour);
  Slots(slots, "SeenColour", s.seenColour);
  Slots(slots, "Sight", s.sight);
  Slots(slots, "Satiety", s.satiety);
  Slots(slots, "MateFound", s.mateFound);
  Slots(slots, "PreyFound", s.preyFound);
  Slots(slots, "FoodTargeted", s.foodTargeted);
  Slots(slots, "Age", s.age);
  Slots(slots, "FoodX", s.foodX);
  Slots(slots, "FoodY", s.foodY);
}

void WriteStateFields(Json& json, const ProgramSnapshot& s) {
  WriteDumpFields(json, s);
  json["VersionText"] = Bytes(s.versionText);
  json["GraphDriver"] = s.graphDriver;
  json["GraphMode"] = s.graphMode;
  json["NumberText"] = Bytes(s.numberText);
  json["ViewImage"] = s.hasViewImage ? Json(s.viewImage) : Json(nullptr);
  Json& counts = json["PassCounts"];
  counts["births"] = s.passCounts.births;
  counts["hunger"] = s.passCounts.hunger;
  counts["age"] = s.passCounts.age;
  counts["lostFight"] = s.passCounts.lostFight;
  counts["leftField"] = s.passCounts.leftField;
}

void DumpProgramState(Json& json) { WriteDumpFields(json, ProgramSnapshot::Now()); }

}  // namespace zot
