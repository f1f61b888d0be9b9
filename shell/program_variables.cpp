#include "shell/program_variables.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "common/json_fields.h"
#include "common/rule_settings_json.h"
#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "shell/food_growth.h"
#include "shell/main_loop.h"
#include "shell/title_screen.h"
#include "sim/occupancy.h"
#include "sim/population_counts.h"
#include "sim/status_bar.h"
#include "sim/tick.h"
#include "sim/world_rules.h"

namespace zot {

namespace {
using Json = nlohmann::ordered_json;
using ImageBytes = std::optional<std::vector<std::uint8_t>>;

// Joins several lambdas into one visitor, and the type held by the variant picks among them. The
// using declaration is needed because call operators inherited from different bases would
// otherwise be ambiguous.
template <typename... Visits>
struct Overloaded : Visits... {
  using Visits::operator()...;
};
// Spelt out for the compilers that do not deduce an aggregate's arguments yet.
template <typename... Visits>
Overloaded(Visits...) -> Overloaded<Visits...>;

// Any value of its type.
template <std::integral T, typename Part>
constexpr ProgramVariable Whole(const char* name, T Part::*member) {
  return {name,
          nullptr,
          static_cast<T World::*>(member),
          std::numeric_limits<T>::min(),
          std::numeric_limits<T>::max(),
          true};
}
// The values from low to high only.
template <typename Part>
constexpr ProgramVariable Within(const char* name, std::int16_t Part::*member, long long low,
                                 long long high) {
  return {name, nullptr, static_cast<std::int16_t World::*>(member), low, high, true};
}
// The count, or a slot number (0: none yet): within the table.
template <typename Part>
constexpr ProgramVariable InTable(const char* name, std::int16_t Part::*member) {
  return Within(name, member, 0, MaxZotlings);
}
// Any value of its type in every slot: the rules meet them all.
template <typename T>
constexpr ProgramVariable Slots(std::size_t field, SlotArray<T> CreatureWorld::*member) {
  return {kZotlingFieldNames[field],
          "slots",
          static_cast<SlotArray<T> World::*>(member),
          std::numeric_limits<T>::min(),
          std::numeric_limits<T>::max(),
          true};
}
constexpr ProgramVariable Bytes(const char* name, std::string World::*member) {
  return {name, nullptr, member, 0, 255, true};
}
constexpr ProgramVariable Image(const char* name) {
  return {name, nullptr, ViewImagePlace{}, 0, 255, true};
}
constexpr ProgramVariable PassCount(const char* name, long PopulationCounts::*count) {
  return {name,
          "PassCounts",
          PassCountPlace{count},
          std::numeric_limits<long>::min(),
          std::numeric_limits<long>::max(),
          true};
}
// The world's rules, the changed ones only, as a rule settings object: none for the
// original's. A state file holds them at its top level, beside the platform's part.
constexpr ProgramVariable WorldRulesOf(const char* name) {
  return {name, nullptr, static_cast<WorldRules World::*>(&CreatureWorld::Rules), 0, 0, true};
}
constexpr ProgramVariable StateOnly(ProgramVariable variable) {
  variable.inDump = false;
  return variable;
}

// The slot fields, in the order of their table and of their names.
template <std::size_t... Field>
constexpr std::array<ProgramVariable, sizeof...(Field)> SlotFieldVariables(
    std::index_sequence<Field...>) {
  return {Slots(Field, std::get<Field>(kSlotFields))...};
}
constexpr auto kSlotFieldVariables =
    SlotFieldVariables(std::make_index_sequence<std::tuple_size_v<decltype(kSlotFields)>>());

// One variable a line: a table that ends with a macro's lines would be packed into a few.
constexpr ProgramVariable kCursorsAndKeys[] = {
    // clang-format off
    InTable("ZotlingCount", &CreatureWorld::ZotlingCount),
    InTable("CurrentZotling", &CreatureWorld::CurrentZotling),
    InTable("OtherZotling", &CreatureWorld::OtherZotling),
    Whole("ScanRound", &CreatureWorld::ScanRound),
    Whole("ScanX", &CreatureWorld::ScanX),
    Whole("ScanY", &CreatureWorld::ScanY),
    InTable("MateIndex", &CreatureWorld::MateIndex),
    InTable("PreyIndex", &CreatureWorld::PreyIndex),
    Whole("JitterDir", &CreatureWorld::JitterDir),
    InTable("WatchedZotling", &CreatureWorld::WatchedZotling),
    // The speed keys set 0 to 9. Each Zotling's update pauses for it, as an unsigned 16-bit
    // count of milliseconds: -5 would pause for a minute. The status bar shows it in one cell.
    Within("TickDelay", &CreatureWorld::TickDelay, 0, 9),
    Whole("LastKey", &World::LastKey),
    Whole("GrowX", &World::GrowX),
    Whole("GrowY", &World::GrowY),
    Whole("GrowPixel", &World::GrowPixel),
    Whole("GrowShape", &World::GrowShape),
    // clang-format on
};
constexpr ProgramVariable kTextsCountsAndRules[] = {
    // clang-format off
    StateOnly(Bytes("VersionText", &World::VersionText)),
    StateOnly(Whole("GraphDriver", &World::GraphDriver)),
    StateOnly(Whole("GraphMode", &World::GraphMode)),
    StateOnly(Bytes("NumberText", &CreatureWorld::NumberText)),
    StateOnly(Image("ViewImage")),
#define ZOT_PASS_COUNT(member, column, count) StateOnly(PassCount(#count, &PopulationCounts::count)),
    ZOT_POPULATION_CHANGES(ZOT_PASS_COUNT)
#undef ZOT_PASS_COUNT
    // Last: the dump has always ended with them.
    WorldRulesOf(kRulesField),
    // clang-format on
};

template <std::size_t... Lengths>
constexpr auto Joined(const std::array<ProgramVariable, Lengths>&... parts) {
  std::array<ProgramVariable, (Lengths + ...)> all{};
  std::size_t next = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + next), next += parts.size()), ...);
  return all;
}
constexpr auto kVariables = Joined(std::to_array(kCursorsAndKeys), kSlotFieldVariables,
                                   std::to_array(kTextsCountsAndRules));

VariableValue Take(const World& world, const VariablePlace& place) {
  return std::visit(
      Overloaded{[&]<std::integral T>(T World::*member) -> VariableValue {
                   return static_cast<long long>(world.*member);
                 },
                 [&](PassCountPlace pass) -> VariableValue {
                   return static_cast<long long>(world.PassCounts.*pass.count);
                 },
                 [&]<typename T>(SlotArray<T> World::*member) -> VariableValue {
                   const SlotArray<T>& field = world.*member;
                   return std::vector<T>(field.FirstSlot(), field.FirstSlot() + MaxZotlings);
                 },
                 [&](std::string World::*member) -> VariableValue {
                   const std::string& text = world.*member;
                   return std::vector<std::uint8_t>(text.begin(), text.end());
                 },
                 [&](ViewImagePlace) -> VariableValue {
                   if (world.ViewImage == nullptr) return ImageBytes();
                   const auto* bytes = static_cast<const std::uint8_t*>(world.ViewImage);
                   return ImageBytes(std::in_place, bytes, bytes + world.ViewImageSize);
                 },
                 [&](WorldRules World::*member) -> VariableValue { return world.*member; }},
      place);
}

// The image and the rules have handlers of their own, which overload resolution prefers to the
// generic one. The generic one takes numbers and vectors, which convert to JSON directly.
void Write(Json& object, const char* name, const VariableValue& value) {
  std::visit(
      Overloaded{[&](const ImageBytes& image) { object[name] = image ? Json(*image) : Json(); },
                 [&](const WorldRules& rules) { AddChangedRules(object, name, rules); },
                 [&](const auto& plain) { object[name] = Json(plain); }},
      value);
}

// The 21 x 21 square of the graphics library's image format in the open mode, or null.
ImageBytes ReadViewImage(JsonFields& fields, const Json& object, const ProgramVariable& variable) {
  const Json* image = fields.Find(object, variable.name);
  if (image == nullptr || image->is_null()) return std::nullopt;
  // The corners are inclusive, so 0 to 20 makes 21 pixels. The expected length comes from
  // ImageSize.
  std::vector<std::uint8_t> bytes = fields.Numbers<std::uint8_t>(
      object, variable.name, ImageSize(0, 0, 20, 20), variable.low, variable.high);
  // ok() must be tested first: after a failed read the four bytes may not be there. They hold the
  // width and the height, each less one and low byte first, so 20 0 20 0 means 21 x 21.
  if (fields.ok() && (bytes[0] != 20 || bytes[1] != 0 || bytes[2] != 20 || bytes[3] != 0)) {
    fields.Fail(std::string(variable.name) + " is not an image of 21 x 21 pixels");
  }
  return bytes;
}

// The rules that the object names, over the original's: all the original's when it names none.
WorldRules ReadWorldRules(JsonFields& fields, const Json& object, const char* name) {
  WorldRules rules;
  // After an earlier fault nothing more is read here, so that the rules add no second one.
  if (!fields.ok() || !object.is_object() || !object.contains(name)) return rules;
  std::string error;
  const auto settings = ReadRuleSettings(object.at(name), error);
  if (!settings) {
    fields.Fail(std::string(name) + ": " + error);
    return rules;
  }
  // Settings are applied only once the whole object has been read without a fault.
  for (const RuleSetting& setting : *settings) ApplyRuleSetting(rules, setting);
  return rules;
}

VariableValue Read(JsonFields& fields, const Json& object, const ProgramVariable& variable) {
  const char* name = variable.name;
  const long long low = variable.low, high = variable.high;
  return std::visit(
      Overloaded{
          [&]<std::integral T>(T World::*) -> VariableValue {
            return fields.Number(object, name, low, high);
          },
          [&](PassCountPlace) -> VariableValue { return fields.Number(object, name, low, high); },
          [&]<typename T>(SlotArray<T> World::*) -> VariableValue {
            return fields.Numbers<T>(object, name, MaxZotlings, low, high);
          },
          [&](std::string World::*) -> VariableValue {
            return fields.Numbers<std::uint8_t>(object, name, JsonFields::kAnyLength, low, high);
          },
          [&](ViewImagePlace) -> VariableValue { return ReadViewImage(fields, object, variable); },
          [&](WorldRules World::*) -> VariableValue {
            return ReadWorldRules(fields, object, name);
          }},
      variable.place);
}

void PutViewImage(World& world, const ImageBytes& image) {
  FreeMem(world.ViewImage, world.ViewImageSize);
  world.ViewImage = nullptr;
  world.ViewImageSize = 0;
  if (image) {
    world.ViewImage = GetMem(image->size());
    world.ViewImageSize = image->size();
    std::memcpy(world.ViewImage, image->data(), image->size());
  }
}

void Put(World& world, const VariablePlace& place, const VariableValue& value) {
  std::visit(
      Overloaded{
          [&]<std::integral T>(T World::*member) {
            world.*member = static_cast<T>(std::get<long long>(value));
          },
          [&](PassCountPlace pass) { world.PassCounts.*pass.count = std::get<long long>(value); },
          [&]<typename T>(SlotArray<T> World::*member) {
            const auto& values = std::get<std::vector<T>>(value);
            SlotArray<T>& field = world.*member;
            for (int slot = 1; slot <= MaxZotlings; ++slot) {
              field[slot] = values[slot - 1];
            }
          },
          [&](std::string World::*member) {
            const auto& bytes = std::get<std::vector<std::uint8_t>>(value);
            (world.*member).assign(bytes.begin(), bytes.end());
          },
          [&](ViewImagePlace) { PutViewImage(world, std::get<ImageBytes>(value)); },
          [&](WorldRules World::*member) { world.*member = std::get<WorldRules>(value); }},
      place);
}
}  // namespace

std::span<const ProgramVariable> ProgramVariables() { return kVariables; }

ProgramSnapshot TakeProgramSnapshot() {
  ProgramSnapshot snapshot;
  snapshot.reserve(std::size(kVariables));
  const World& world = Shell();
  for (const ProgramVariable& variable : kVariables)
    snapshot.push_back(Take(world, variable.place));
  return snapshot;
}

void WriteProgramVariables(Json& json, const ProgramSnapshot& snapshot, VariableSet set) {
  for (std::size_t i = 0; i < std::size(kVariables); ++i) {
    const ProgramVariable& variable = kVariables[i];
    // The index still moves on past an entry left out, so snapshot[i] keeps matching
    // kVariables[i].
    if (set == VariableSet::kDump && !variable.inDump) continue;
    // The first variable of a group creates its object. As ordered_json keeps the order of
    // insertion, the table's order is also the order of the fields.
    Json& object = variable.group != nullptr ? json[variable.group] : json;
    Write(object, variable.name, snapshot[i]);
  }
}

std::optional<ProgramSnapshot> ReadProgramVariables(const Json& json, std::string& error) {
  JsonFields fields(error);
  ProgramSnapshot snapshot;
  snapshot.reserve(std::size(kVariables));
  for (const ProgramVariable& variable : kVariables) {
    const Json& object = variable.group != nullptr ? fields.Object(json, variable.group) : json;
    // A fault does not end the loop; the snapshot is dropped after it, whole.
    snapshot.push_back(Read(fields, object, variable));
  }
  if (!fields.ok()) return std::nullopt;
  return snapshot;
}

void PutProgramVariables(const ProgramSnapshot& snapshot) {
  World& world = Shell();
  for (std::size_t i = 0; i < std::size(kVariables); ++i)
    Put(world, kVariables[i].place, snapshot[i]);
  RebuildOccupancy();
}

}  // namespace zot
