#pragma once
// The world's variables in one table of its members: each under the name that the dump and
// a saved state give it, with where it lives in the world and the values it may hold. Taking them
// as they are, writing them out, and checking and loading them all go through the table.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "common/rules.h"
#include "shell/world.h"
#include "sim/zotling_table.h"

namespace zot {

// The watched view's image on the heap, ViewImage of ViewImageSize bytes: none, or the 21 x 21
// square around the watched Zotling in the graphics library's image format of the open mode.
struct ViewImagePlace {};

// One of the pass's counts, which the world holds together.
struct PassCountPlace {
  long PopulationCounts::*count;
};

using VariablePlace =
    std::variant<std::int16_t World::*, std::uint8_t World::*, PassCountPlace,
                 SlotArray<std::int16_t> World::*, SlotArray<std::uint8_t> World::*,
                 std::string World::*, ViewImagePlace, WorldRules World::*>;

struct ProgramVariable {
  const char* name;
  // The JSON object that holds it ("slots", "PassCounts"); nullptr: the top level.
  const char* group;
  VariablePlace place;
  // The values it may hold: a whole number's, or each one's of a slot field, a text (code
  // page 852 bytes) or the view image; none for the world's rules, each of its own range.
  long long low, high;
  bool inDump;  // in the dump as well as in a state, which holds them all
};

// Every variable, in the order in which the dump and a state hold them.
std::span<const ProgramVariable> ProgramVariables();

// One variable's value: a whole number; a slot field's values, slot 1 first; a text's bytes;
// the view image's bytes, or none; the world's rules.
using VariableValue = std::variant<long long, std::vector<std::int16_t>, std::vector<std::uint8_t>,
                                   std::optional<std::vector<std::uint8_t>>, WorldRules>;
// The values of all the variables, in the table's order.
using ProgramSnapshot = std::vector<VariableValue>;

// The variables of this thread's world as they are: copies only, cheap enough for every frame.
ProgramSnapshot TakeProgramSnapshot();

enum class VariableSet { kDump, kState };
// Writes the variables of the set, as the snapshot holds them, into the JSON object.
void WriteProgramVariables(nlohmann::ordered_json& json, const ProgramSnapshot& snapshot,
                           VariableSet set);
// Every variable of a state's JSON, each checked against what it may hold; nullopt with the
// first field at fault in error. The view image is checked against the open mode's format.
std::optional<ProgramSnapshot> ReadProgramVariables(const nlohmann::ordered_json& json,
                                                    std::string& error);
// Puts every variable in place, the view image anew on the heap, and files the Zotlings
// again at their positions.
void PutProgramVariables(const ProgramSnapshot& snapshot);

}  // namespace zot
