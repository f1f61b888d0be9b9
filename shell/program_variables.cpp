/*
 * Copies the program's variables out to JSON and back, driven by one table, kVariables, that gives
 * each its name, group, place and range. Take fills a snapshot from memory and Write puts it into
 * JSON; Read fills one from JSON and Put stores it in memory. A snapshot holds values without
 * names, so its entry i belongs to entry i of the table. Reading and putting are separate passes,
 * so a fault in a state is found before a variable is changed.
 */
#include "shell/program_variables.h"

#include <concepts>
#include <cstring>
#include <limits>

#include "gfx/graph.h"
#include "gfx/json_fields.h"
#include "gfx/rule_settings_json.h"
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
template <std::integral T>
constexpr ProgramVariable Whole(const char* name, T& variable) {
  // For a std::int16_t the range is -32768 to 32767, so a value within it survives the cast back
  // in Put.
  return {name, nullptr, &variable, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
          true};
}
// The values from low to high only.
constexpr ProgramVariable Within(const char* name, std::int16_t& variable, long long low,
                                 long long high) {
  return {name, nullptr, &variable, low, high, true};
}
// The count, or a slot number (0: none yet): within the table.
constexpr ProgramVariable InTable(const char* name, std::int16_t& variable) {
  return Within(name, variable, 0, MaxZotlings);
}
// Any value of its type in every slot: the rules meet them all.
template <typename T>
constexpr ProgramVariable Slots(const char* name, SlotArray<T>& field) {
  // The group puts these arrays together in an object named "slots" within the JSON.
  return {name, "slots", &field, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
          true};
}
// The text is written as a list of numbers, one a byte, not as a JSON string: a JSON string has to
// be valid UTF-8, and bytes above 127 need not be.
constexpr ProgramVariable Bytes(const char* name, std::string& text) {
  return {name, nullptr, &text, 0, 255, true};
}
// The place holds no address, because a load replaces the image's block; Take and Put go through
// ViewImage itself.
constexpr ProgramVariable Image(const char* name) {
  return {name, nullptr, ViewImagePlace{}, 0, 255, true};
}
// The range is that of the platform's long, whose size differs between systems.
constexpr ProgramVariable PassCount(const char* name, long& count) {
  ProgramVariable variable = Whole(name, count);
  variable.group = "PassCounts";
  return variable;
}
// The world's rules, the changed ones only, as a rule settings object: none for the
// original's. A state file holds them at its top level, beside the platform's part.
constexpr ProgramVariable WorldRulesOf(const char* name, WorldRules& rules) {
  // The two zeros are no range: ReadWorldRules does not look at them and leaves the checking to
  // ReadRuleSettings.
  return {name, nullptr, &rules, 0, 0, true};
}
// Works on a copy of a finished entry, so it can wrap whichever of the helpers above made it.
constexpr ProgramVariable StateOnly(ProgramVariable variable) {
  variable.inDump = false;
  return variable;
}

// One variable a line: a table that ends with a macro's lines would be packed into a few.
constexpr ProgramVariable kVariables[] = {
    // clang-format off
    InTable("ZotlingCount", ZotlingCount),
    InTable("CurrentZotling", CurrentZotling),
    InTable("OtherZotling", OtherZotling),
    Whole("ScanRound", ScanRound),
    Whole("ScanX", ScanX),
    Whole("ScanY", ScanY),
    InTable("MateIndex", MateIndex),
    InTable("PreyIndex", PreyIndex),
    Whole("JitterDir", JitterDir),
    InTable("WatchedZotling", WatchedZotling),
    // The speed keys set 0 to 9. Each Zotling's update pauses for it, as an unsigned 16-bit
    // count of milliseconds: -5 would pause for a minute. The status bar shows it in one cell.
    Within("TickDelay", TickDelay, 0, 9),
    Whole("LastKey", LastKey),
    Whole("GrowX", GrowX),
    Whole("GrowY", GrowY),
    Whole("GrowPixel", GrowPixel),
    Whole("GrowShape", GrowShape),
    Slots("PosX", PosX),
    Slots("PosY", PosY),
    Slots("BodyColour", BodyColour),
    Slots("GroundColour", GroundColour),
    Slots("SeenColour", SeenColour),
    Slots("Sight", Sight),
    Slots("Satiety", Satiety),
    Slots("MateFound", MateFound),
    Slots("PreyFound", PreyFound),
    Slots("FoodTargeted", FoodTargeted),
    Slots("Age", Age),
    Slots("FoodX", FoodX),
    Slots("FoodY", FoodY),
    StateOnly(Bytes("VersionText", VersionText)),
    StateOnly(Whole("GraphDriver", GraphDriver)),
    StateOnly(Whole("GraphMode", GraphMode)),
    StateOnly(Bytes("NumberText", NumberText)),
    StateOnly(Image("ViewImage")),
#define ZOT_PASS_COUNT(member, column, count) StateOnly(PassCount(#count, PassCounts.count)),
    ZOT_POPULATION_CHANGES(ZOT_PASS_COUNT)
#undef ZOT_PASS_COUNT
    // Last: the dump has always ended with them.
    WorldRulesOf(kRulesField, Rules),
    // clang-format on
};

// Copies the value at a place into the kind of value that Put later expects for the same place.
// Integers of each width become long long, so that one kind serves them all.
VariableValue Take(const VariablePlace& place) {
  return std::visit(Overloaded{[](const std::integral auto* number) -> VariableValue {
                                 return static_cast<long long>(*number);
                               },
                               []<typename T>(const SlotArray<T>* field) -> VariableValue {
                                 // Every slot is copied, not just those of counted Zotlings; slot
                                 // 1 lands at index 0.
                                 return std::vector<T>(field->FirstSlot(),
                                                       field->FirstSlot() + MaxZotlings);
                               },
                               [](const std::string* text) -> VariableValue {
                                 // Going through std::uint8_t gives 0 to 255, also where char is
                                 // signed.
                                 return std::vector<std::uint8_t>(text->begin(), text->end());
                               },
                               [](ViewImagePlace) -> VariableValue {
                                 // No image gives an empty optional, which Write turns into null
                                 // and ReadViewImage takes back as no image.
                                 if (ViewImage == nullptr) return ImageBytes();
                                 const auto* bytes = static_cast<const std::uint8_t*>(ViewImage);
                                 // The bytes themselves are copied, so the snapshot stays good
                                 // after the block is freed.
                                 return ImageBytes(std::in_place, bytes, bytes + ViewImageSize);
                               },
                               [](const WorldRules* rules) -> VariableValue { return *rules; }},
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

// Visits the place only for its type: the pointers are not used, so the program's variables stay
// as they are. Even after a fault it returns a value of the right kind, and the caller asks
// fields.ok() at the end.
VariableValue Read(JsonFields& fields, const Json& object, const ProgramVariable& variable) {
  const char* name = variable.name;
  const long long low = variable.low, high = variable.high;
  return std::visit(
      Overloaded{
          [&](const std::integral auto*) -> VariableValue {
            return fields.Number(object, name, low, high);
          },
          [&]<typename T>(const SlotArray<T>*) -> VariableValue {
            // The length asked for matters, as Put later indexes MaxZotlings values without a
            // check.
            return fields.Numbers<T>(object, name, MaxZotlings, low, high);
          },
          [&](const std::string*) -> VariableValue {
            return fields.Numbers<std::uint8_t>(object, name, JsonFields::kAnyLength, low, high);
          },
          [&](ViewImagePlace) -> VariableValue { return ReadViewImage(fields, object, variable); },
          [&](const WorldRules*) -> VariableValue { return ReadWorldRules(fields, object, name); }},
      variable.place);
}

// Replaces the image's block. The old one must be given back with its own size, so FreeMem comes
// before ViewImageSize changes. Both variables are cleared before GetMem, so they do not describe
// a freed block if the new one cannot be had.
void PutViewImage(const ImageBytes& image) {
  FreeMem(ViewImage, ViewImageSize);
  ViewImage = nullptr;
  ViewImageSize = 0;
  if (image) {
    ViewImage = GetMem(image->size());
    ViewImageSize = image->size();
    std::memcpy(ViewImage, image->data(), image->size());
  }
}

// The reverse of Take. std::get throws when the value is of another kind than the place calls for,
// so a new kind of variable needs matching handlers in Take, Read and Put.
void Put(const VariablePlace& place, const VariableValue& value) {
  std::visit(Overloaded{[&]<std::integral T>(T* number) {
                          *number = static_cast<T>(std::get<long long>(value));
                        },
                        [&]<typename T>(SlotArray<T>* field) {
                          const auto& values = std::get<std::vector<T>>(value);
                          // Slots count from 1 and the vector from 0, so slot 1 takes values[0].
                          for (int slot = 1; slot <= MaxZotlings; ++slot) {
                            (*field)[slot] = values[slot - 1];
                          }
                        },
                        [&](std::string* text) {
                          const auto& bytes = std::get<std::vector<std::uint8_t>>(value);
                          text->assign(bytes.begin(), bytes.end());
                        },
                        [&](ViewImagePlace) { PutViewImage(std::get<ImageBytes>(value)); },
                        [&](WorldRules* rules) { *rules = std::get<WorldRules>(value); }},
             place);
}
}  // namespace

std::span<const ProgramVariable> ProgramVariables() { return kVariables; }

ProgramSnapshot TakeProgramSnapshot() {
  ProgramSnapshot snapshot;
  snapshot.reserve(std::size(kVariables));
  // The order of the table is what later ties each value to its variable.
  for (const ProgramVariable& variable : kVariables) snapshot.push_back(Take(variable.place));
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
  for (std::size_t i = 0; i < std::size(kVariables); ++i) Put(kVariables[i].place, snapshot[i]);
  // This comes last so that the occupancy is rebuilt from the loaded variables and not from a mix
  // of old and new ones.
  RebuildOccupancy();
}

}  // namespace zot
