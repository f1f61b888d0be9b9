#include "shell/program_state.h"

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "shell/food_growth.h"
#include "shell/main_loop.h"
#include "shell/program_snapshot.h"
#include "shell/state_dump.h"
#include "shell/title_screen.h"
#include "sim/occupancy.h"
#include "sim/population_counts.h"
#include "sim/status_bar.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
using Json = nlohmann::ordered_json;

// Reads fields, each checked against its range; the first fault is kept in error.
class Reader {
 public:
  Reader(const Json& json, std::string& error) : json_(json), error_(error) {}
  bool ok() const { return ok_; }

  template <typename T>
  T Number(const Json& object, const char* name, long long low = std::numeric_limits<T>::min(),
           long long high = std::numeric_limits<T>::max()) {
    const Json* value = Find(object, name);
    if (value == nullptr) return T{};
    if (!value->is_number_integer() || value->get<long long>() < low ||
        value->get<long long>() > high) {
      Fail(std::string(name) + " is not a whole number from " + std::to_string(low) + " to " +
           std::to_string(high));
      return T{};
    }
    return static_cast<T>(value->get<long long>());
  }
  template <typename T>
  T Number(const char* name, long long low = std::numeric_limits<T>::min(),
           long long high = std::numeric_limits<T>::max()) {
    return Number<T>(json_, name, low, high);
  }

  // An array of whole numbers of the type's range; size 0 takes any length.
  template <typename T>
  std::vector<T> Numbers(const Json& object, const char* name, std::size_t size) {
    const Json* value = Find(object, name);
    std::vector<T> numbers;
    if (value == nullptr) return numbers;
    if (!value->is_array() || (size != 0 && value->size() != size)) {
      Fail(std::string(name) + " is not an array of " +
           (size != 0 ? std::to_string(size) : std::string("any number of")) + " values");
      return numbers;
    }
    for (const Json& element : *value) {
      if (!element.is_number_integer() ||
          element.get<long long>() < std::numeric_limits<T>::min() ||
          element.get<long long>() > std::numeric_limits<T>::max()) {
        Fail(std::string(name) + " holds a value outside " +
             std::to_string(std::numeric_limits<T>::min()) + " to " +
             std::to_string(std::numeric_limits<T>::max()));
        return {};
      }
      numbers.push_back(static_cast<T>(element.get<long long>()));
    }
    return numbers;
  }

  const Json* Find(const Json& object, const char* name) {
    if (!ok_) return nullptr;
    if (!object.is_object() || !object.contains(name)) {
      Fail(std::string(name) + " is missing");
      return nullptr;
    }
    return &object.at(name);
  }

 private:
  void Fail(const std::string& why) {
    if (ok_) error_ = why;
    ok_ = false;
  }

  const Json& json_;
  std::string& error_;
  bool ok_ = true;
};

template <typename T>
void PutSlots(SlotArray<T>& field, const std::vector<T>& values) {
  for (int slot = 1; slot <= MaxZotlings; ++slot) field[slot] = values[slot - 1];
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
}  // namespace

ProgramStateWriter KeepProgramState() {
  auto snapshot = std::make_shared<const ProgramSnapshot>(ProgramSnapshot::Now());
  return [snapshot](Json& state) { WriteStateFields(state, *snapshot); };
}

bool LoadProgramState(const Json& state, std::string& error) {
  Reader read(state, error);
  // The count and the slot numbers stay within the table; every other field may hold any
  // value of its type, as the rules can meet them.
  const auto count = read.Number<std::int16_t>("ZotlingCount", 0, MaxZotlings);
  const auto current = read.Number<std::int16_t>("CurrentZotling", 0, MaxZotlings);
  const auto other = read.Number<std::int16_t>("OtherZotling", 0, MaxZotlings);
  const auto scanRound = read.Number<std::int16_t>("ScanRound");
  const auto scanX = read.Number<std::int16_t>("ScanX");
  const auto scanY = read.Number<std::int16_t>("ScanY");
  const auto mate = read.Number<std::int16_t>("MateIndex", 0, MaxZotlings);
  const auto prey = read.Number<std::int16_t>("PreyIndex", 0, MaxZotlings);
  const auto jitter = read.Number<std::int16_t>("JitterDir");
  const auto watched = read.Number<std::int16_t>("WatchedZotling", 0, MaxZotlings);
  const auto tickDelay = read.Number<std::int16_t>("TickDelay");
  const auto lastKey = read.Number<std::uint8_t>("LastKey");
  const auto growX = read.Number<std::int16_t>("GrowX");
  const auto growY = read.Number<std::int16_t>("GrowY");
  const auto growPixel = read.Number<std::int16_t>("GrowPixel");
  const auto growShape = read.Number<std::int16_t>("GrowShape");
  const Json* slots = read.Find(state, "slots");
  const Json noSlots = Json::object();
  const Json& s = slots != nullptr ? *slots : noSlots;
  const auto posX = read.Numbers<std::int16_t>(s, "PosX", MaxZotlings);
  const auto posY = read.Numbers<std::int16_t>(s, "PosY", MaxZotlings);
  const auto bodyColour = read.Numbers<std::int16_t>(s, "BodyColour", MaxZotlings);
  const auto groundColour = read.Numbers<std::int16_t>(s, "GroundColour", MaxZotlings);
  const auto seenColour = read.Numbers<std::int16_t>(s, "SeenColour", MaxZotlings);
  const auto sight = read.Numbers<std::int16_t>(s, "Sight", MaxZotlings);
  const auto satiety = read.Numbers<std::int16_t>(s, "Satiety", MaxZotlings);
  const auto mateFound = read.Numbers<std::uint8_t>(s, "MateFound", MaxZotlings);
  const auto preyFound = read.Numbers<std::uint8_t>(s, "PreyFound", MaxZotlings);
  const auto foodTargeted = read.Numbers<std::uint8_t>(s, "FoodTargeted", MaxZotlings);
  const auto age = read.Numbers<std::int16_t>(s, "Age", MaxZotlings);
  const auto foodX = read.Numbers<std::int16_t>(s, "FoodX", MaxZotlings);
  const auto foodY = read.Numbers<std::int16_t>(s, "FoodY", MaxZotlings);
  const auto versionText = read.Numbers<std::uint8_t>(state, "VersionText", 0);
  const auto graphDriver = read.Number<std::int16_t>("GraphDriver");
  const auto graphMode = read.Number<std::int16_t>("GraphMode");
  const auto numberText = read.Numbers<std::uint8_t>(state, "NumberText", 0);
  std::vector<std::uint8_t> viewImage;
  const Json* view = read.Find(state, "ViewImage");
  const bool hasView = view != nullptr && !view->is_null();
  if (hasView) {
    // The 21 x 21 square of the graphics library's image format in the open mode.
    viewImage = read.Numbers<std::uint8_t>(state, "ViewImage", ImageSize(0, 0, 20, 20));
    if (read.ok() &&
        (viewImage[0] != 20 || viewImage[1] != 0 || viewImage[2] != 20 || viewImage[3] != 0)) {
      error = "ViewImage is not an image of 21 x 21 pixels";
      return false;
    }
  }
  const Json* counts = read.Find(state, "PassCounts");
  const Json& c = counts != nullptr ? *counts : noSlots;
  const PopulationCounts passCounts{read.Number<long>(c, "births"), read.Number<long>(c, "hunger"),
                                    read.Number<long>(c, "age"), read.Number<long>(c, "lostFight"),
                                    read.Number<long>(c, "leftField")};
  if (!read.ok()) {
    return false;
  }

  ZotlingCount = count;
  CurrentZotling = current;
  OtherZotling = other;
  ScanRound = scanRound;
  ScanX = scanX;
  ScanY = scanY;
  MateIndex = mate;
  PreyIndex = prey;
  JitterDir = jitter;
  WatchedZotling = watched;
  TickDelay = tickDelay;
  LastKey = lastKey;
  GrowX = growX;
  GrowY = growY;
  GrowPixel = growPixel;
  GrowShape = growShape;
  PutSlots(PosX, posX);
  PutSlots(PosY, posY);
  PutSlots(BodyColour, bodyColour);
  PutSlots(GroundColour, groundColour);
  PutSlots(SeenColour, seenColour);
  PutSlots(Sight, sight);
  PutSlots(Satiety, satiety);
  PutSlots(MateFound, mateFound);
  PutSlots(PreyFound, preyFound);
  PutSlots(FoodTargeted, foodTargeted);
  PutSlots(Age, age);
  PutSlots(FoodX, foodX);
  PutSlots(FoodY, foodY);
  RebuildOccupancy();
  VersionText = Text(versionText);
  GraphDriver = graphDriver;
  GraphMode = graphMode;
  NumberText = Text(numberText);
  FreeMem(ViewImage, ViewImageSize);
  ViewImage = nullptr;
  ViewImageSize = 0;
  if (hasView) {
    ViewImage = GetMem(viewImage.size());
    ViewImageSize = viewImage.size();
    std::memcpy(ViewImage, viewImage.data(), viewImage.size());
  }
  PassCounts = passCounts;
  return true;
}

}  // namespace zot
