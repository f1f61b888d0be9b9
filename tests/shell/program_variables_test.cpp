#include "shell/program_variables.h"

#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

using Json = nlohmann::ordered_json;

// A value from low to high for each k, from the ends of the range inwards, round again in
// a range narrower than 128 values.
long long InRange(const ProgramVariable& variable, unsigned k) {
  long long inwards = k % 256 / 2;
  if (variable.high < variable.low + inwards) inwards %= variable.high - variable.low + 1;
  return k % 2 == 0 ? variable.low + inwards : variable.high - inwards;
}

// Values for every variable, which differ from one variable to the next and with the seed,
// the ends of the ranges among them; a view image with an odd seed, none with an even one.
ProgramSnapshot Filled(unsigned seed) {
  ProgramSnapshot snapshot;
  unsigned k = seed;
  for (const ProgramVariable& variable : ProgramVariables()) {
    k += 7;
    const auto values = [&](std::size_t count) {
      std::vector<long long> numbers;
      for (std::size_t i = 0; i < count; ++i) numbers.push_back(InRange(variable, k + i));
      return numbers;
    };
    snapshot.push_back(std::visit(
        [&]<typename Place>(Place place) -> VariableValue {
          if constexpr (std::is_same_v<Place, ViewImagePlace>) {
            if (seed % 2 == 0) return std::nullopt;
            std::vector<std::uint8_t> image = {20, 0, 20, 0};
            for (long long byte : values(ImageSize(0, 0, 20, 20) - image.size())) {
              image.push_back(static_cast<std::uint8_t>(byte));
            }
            return std::optional(image);
          } else if constexpr (std::is_same_v<Place, std::string World::*>) {
            const auto bytes = values(3 + seed);
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
          } else if constexpr (std::is_same_v<Place, WorldRules World::*>) {
            // The original's with an even seed, some at the ends of their ranges with an odd.
            WorldRules rules;
            for (std::size_t i = 0; seed % 2 == 1 && i < std::size(kWorldRules); i += 3) {
              const WorldRule& rule = kWorldRules[i];
              rules.*rule.field = (i + seed) % 2 == 0 ? rule.low : rule.high;
            }
            return rules;
          } else if constexpr (std::is_same_v<Place, PassCountPlace> ||
                               std::is_same_v<Place, std::int16_t World::*> ||
                               std::is_same_v<Place, std::uint8_t World::*>) {
            return InRange(variable, k);
          } else {
            using Value = std::remove_cvref_t<decltype((Shell().*place)[1])>;
            const auto slots = values(MaxZotlings);
            return std::vector<Value>(slots.begin(), slots.end());
          }
        },
        variable.place));
  }
  return snapshot;
}

Json KeptState() {
  Json state;
  KeepProgramState()(state);
  return state;
}

using ProgramVariablesTest = SimTest;

TEST_F(ProgramVariablesTest, AStateWrittenAndReadBackPutsEveryVariableBack) {
  for (const unsigned seed : {1u, 2u}) {
    PutProgramVariables(Filled(seed));
    ASSERT_TRUE(TakeProgramSnapshot() == Filled(seed)) << "each variable has a place of its own";
    const Json state = KeptState();
    PutProgramVariables(Filled(seed + 1));
    std::string error;
    ASSERT_TRUE(LoadProgramState(state, error)) << error;
    EXPECT_TRUE(TakeProgramSnapshot() == Filled(seed)) << "seed " << seed;
    EXPECT_EQ(KeptState().dump(), state.dump());
  }
}

TEST_F(ProgramVariablesTest, AFieldAtFaultIsNamedAndLeavesEveryVariableAsItWas) {
  PutProgramVariables(Filled(1));  // with a view image
  const Json good = KeptState();
  const std::string longRange = std::to_string(std::numeric_limits<long>::min()) + " to " +
                                std::to_string(std::numeric_limits<long>::max());
  struct Case {
    const char* name;
    std::function<void(Json&)> edit;
    std::string error;
  };
  const Case cases[] = {
      {"a count above the table", [](Json& s) { s["ZotlingCount"] = 501; },
       "ZotlingCount is not a whole number from 0 to 500"},
      {"a watched slot below it", [](Json& s) { s["WatchedZotling"] = -1; },
       "WatchedZotling is not a whole number from 0 to 500"},
      {"a cursor that is no whole number", [](Json& s) { s["MateIndex"] = 2.5; },
       "MateIndex is not a whole number from 0 to 500"},
      {"a 16-bit variable beyond 16 bits", [](Json& s) { s["ScanRound"] = 40000; },
       "ScanRound is not a whole number from -32768 to 32767"},
      {"a key as a text", [](Json& s) { s["LastKey"] = "q"; },
       "LastKey is not a whole number from 0 to 255"},
      {"a variable missing", [](Json& s) { s.erase("TickDelay"); }, "TickDelay is missing"},
      {"a speed below the keys' 0", [](Json& s) { s["TickDelay"] = -5; },
       "TickDelay is not a whole number from 0 to 9"},
      {"a speed above the keys' 9", [](Json& s) { s["TickDelay"] = 10; },
       "TickDelay is not a whole number from 0 to 9"},
      {"no slots", [](Json& s) { s.erase("slots"); }, "slots is missing"},
      {"slots that are no object", [](Json& s) { s["slots"] = 3; }, "PosX is missing"},
      {"a slot field a value short", [](Json& s) { s["slots"]["PosY"].erase(0); },
       "PosY is not an array of 500 values"},
      {"a slot value beyond 16 bits", [](Json& s) { s["slots"]["Sight"][3] = 40000; },
       "Sight holds a value outside -32768 to 32767"},
      {"a flag below 0", [](Json& s) { s["slots"]["FoodTargeted"][499] = -1; },
       "FoodTargeted holds a value outside 0 to 255"},
      {"a text as a string", [](Json& s) { s["VersionText"] = "2.00"; },
       "VersionText is not an array of any number of values"},
      {"a text byte above 255", [](Json& s) { s["NumberText"] = {300}; },
       "NumberText holds a value outside 0 to 255"},
      {"the graphics mode beyond 16 bits", [](Json& s) { s["GraphMode"] = -40000; },
       "GraphMode is not a whole number from -32768 to 32767"},
      {"a view image of another size", [](Json& s) { s["ViewImage"].erase(9); },
       "ViewImage is not an array of " + std::to_string(ImageSize(0, 0, 20, 20)) + " values"},
      {"a view image of another square", [](Json& s) { s["ViewImage"][0] = 19; },
       "ViewImage is not an image of 21 x 21 pixels"},
      {"no pass counts", [](Json& s) { s.erase("PassCounts"); }, "PassCounts is missing"},
      {"the last count no whole number", [](Json& s) { s["PassCounts"]["leftField"] = 0.5; },
       "leftField is not a whole number from " + longRange},
      {"rules that are no object", [](Json& s) { s["rules"] = 5; },
       "rules: not a JSON object of NAME: VALUE"},
      {"a rule beyond its range", [](Json& s) { s["rules"]["MaxZotlings"] = 501; },
       "rules: MaxZotlings is 1 to 500, not 501"},
      {"a state that is no object", [](Json& s) { s = Json::array(); }, "ZotlingCount is missing"},
      {"two faults: the first in the table's order",
       [](Json& s) {
         s.erase("PassCounts");
         s["ZotlingCount"] = -5;
       },
       "ZotlingCount is not a whole number from 0 to 500"},
      {"a bad view image before a bad count",
       [](Json& s) {
         s["PassCounts"]["births"] = "x";
         s["ViewImage"][2] = 0;
       },
       "ViewImage is not an image of 21 x 21 pixels"},
  };
  PutProgramVariables(Filled(2));  // without a view image
  const ProgramSnapshot before = TakeProgramSnapshot();
  for (const Case& c : cases) {
    Json state = good;
    c.edit(state);
    std::string error;
    EXPECT_FALSE(LoadProgramState(state, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_TRUE(TakeProgramSnapshot() == before) << c.name;
  }
}

// The dump is read byte for byte: it holds the state's fields in the same order, but for
// the ones of the title and the status bar, the view image and the pass's counts.
TEST_F(ProgramVariablesTest, TheDumpIsTheStateWithoutItsTextsModeViewImageAndCounts) {
  PutProgramVariables(Filled(1));
  Json dump;
  DumpProgramState(dump);
  Json state = KeptState();
  for (const char* name :
       {"VersionText", "GraphDriver", "GraphMode", "NumberText", "ViewImage", "PassCounts"}) {
    state.erase(name);
  }
  EXPECT_EQ(dump.dump(), state.dump());
}

// A slot field that the simulation has and the table lacks would be lost by a state.
TEST(ProgramVariableTableTest, HoldsTheSlotFieldsOfTheZotlingTableInItsOrder) {
  std::vector<const void*> fields, inTable;
  ForEachSlotField([&](const auto& field) { fields.push_back(&field); });
  for (const ProgramVariable& variable : ProgramVariables()) {
    if (const auto* field = std::get_if<SlotArray<std::int16_t> World::*>(&variable.place)) {
      inTable.push_back(&(Shell().**field));
    }
    if (const auto* field = std::get_if<SlotArray<std::uint8_t> World::*>(&variable.place)) {
      inTable.push_back(&(Shell().**field));
    }
  }
  EXPECT_EQ(inTable, fields);
}

// A row of the table of the program's variables in docs/states.md: the names of its first
// cell, each with the object before its dot (`slots.PosX`, `PosY`: both slots'), and the
// type and range of its second.
struct DocRow {
  std::set<std::string> names;
  std::string range;
};

std::vector<DocRow> ProgramRowsOfTheDocs() {
  std::ifstream file(ZOTLINGS_DOCS_DIR "/states.md");
  std::string line;
  while (std::getline(file, line) && !line.starts_with("The program's variables bear")) {
  }
  std::vector<DocRow> rows;
  while (std::getline(file, line) && (rows.empty() || line.starts_with("|"))) {
    const std::size_t second = line.find('|', 1), third = line.find('|', second + 1);
    if (!line.starts_with("|") || third == std::string::npos) continue;
    DocRow row{{}, line.substr(second + 1, third - second - 1)};
    std::string group;
    for (std::size_t open = line.find('`'); open < second; open = line.find('`', open + 1)) {
      const std::size_t close = line.find('`', open + 1);
      std::string name = line.substr(open + 1, close - open - 1);
      if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        group = name.substr(0, dot + 1);
        name = name.substr(dot + 1);
      }
      row.names.insert(group + name);
      open = close;
    }
    if (!row.names.empty()) rows.push_back(row);
  }
  return rows;
}

TEST(ProgramVariableTableTest, TheDocsNameEveryVariableWithItsRangeAndNoOther) {
  const std::vector<DocRow> rows = ProgramRowsOfTheDocs();
  ASSERT_FALSE(rows.empty()) << "no table of the program's variables in docs/states.md";
  std::set<std::string> documented, inTable;
  for (const DocRow& row : rows) documented.insert(row.names.begin(), row.names.end());
  for (const ProgramVariable& variable : ProgramVariables()) {
    // The world's rules: a state file holds them at its top level, in the table of its fields.
    if (std::holds_alternative<WorldRules World::*>(variable.place)) continue;
    const std::string name = variable.group != nullptr
                                 ? std::string(variable.group) + "." + variable.name
                                 : variable.name;
    inTable.insert(name);
    // The pass's counts take any value of long, whose size differs between the desktop and
    // the page: the docs call them whole numbers.
    const bool anyLong = variable.low == std::numeric_limits<long>::min() &&
                         variable.high == std::numeric_limits<long>::max();
    std::vector<std::string> expected = {anyLong ? "whole numbers"
                                                 : std::to_string(variable.low) + " to " +
                                                       std::to_string(variable.high)};
    if (variable.group != nullptr && std::string_view(variable.group) == "slots") {
      expected.push_back(std::to_string(MaxZotlings) + " values");
    }
    for (const DocRow& row : rows) {
      if (!row.names.contains(name)) continue;
      for (const std::string& text : expected) {
        EXPECT_TRUE(row.range.find(text) != std::string::npos)
            << name << " is not said to hold " << text << " in:" << row.range;
      }
    }
  }
  EXPECT_EQ(documented, inTable);
}

}  // namespace
}  // namespace zot::testing
