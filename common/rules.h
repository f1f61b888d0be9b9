#pragma once
// The world's rules: the thresholds and amounts that the creatures and the food growth are
// played by, each under its name with the original program's value as its default and the
// values it may take, within which every draw can end. The rules a world is played by are a
// variable of the world (the simulation's `Rules`); the run around the program reads them
// from the command line, a rules file, a saved state or a replay, all through the table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zot {

// Each rule once: its name, the original's value, its range, and what it changes.
#define ZOT_WORLD_RULES(RULE)                                                                     \
  RULE(HungerPerPass, 1, 0, 32767, "Satiety lost by every Zotling in each pass")                  \
  RULE(FoodScanBelow, 100, -32768, 32767, "a Zotling scans for food while its satiety is below")  \
  RULE(MateScanAbove, 20, -32768, 32767, "a Zotling scans for a mate while its satiety is above") \
  RULE(PreyScanOneIn, 2, 1, 32767, "the prey scan searches on one call in this many")             \
  RULE(StarveAt, -80, -32768, 32767, "a Zotling starves when its satiety is exactly this")        \
  RULE(MateApproachAbove, 21, -32768, 32767,                                                      \
       "a Zotling walks to its mate while its satiety is above")                                  \
  RULE(WalkToFoodBelow, 1, -32768, 32767,                                                         \
       "a Zotling walks to the food it saw while its satiety is below")                           \
  RULE(EatBelow, 15, -32768, 32767, "a Zotling on food eats while its satiety is below")          \
  RULE(MealSatiety, 35, 0, 32767, "Satiety a meal gives")                                         \
  RULE(AgePerPass, 1, 0, 32767, "Age lost by every Zotling in each pass")                         \
  RULE(ChildAgeBase, 200, 0, 32767, "a child's age: this plus a draw below its parent's age")     \
  RULE(ChildSightSlots, 100, 0, 32767,                                                            \
       "a child's sight is copied from a slot drawn below its parent's sight plus this")          \
  RULE(ChildSightAbove, 20, -32768, 32766, "a child's sight is drawn again while this or less")   \
  RULE(MaxZotlings, 500, 1, 500, "mate scans and births only while fewer Zotlings live")          \
  RULE(FoodProbes, 56, 0, 32767, "points of the field that food growth probes each frame")        \
  RULE(FoodColumns, 460, 1, 32767, "food growth probes only the columns left of this")

struct WorldRules {
#define ZOT_RULE_FIELD(name, original, low, high, changes) std::int16_t name = original;
  ZOT_WORLD_RULES(ZOT_RULE_FIELD)
#undef ZOT_RULE_FIELD
  bool operator==(const WorldRules&) const = default;
};

struct WorldRule {
  std::string_view name;
  std::int16_t WorldRules::*field;
  std::int16_t original;
  std::int16_t low;
  std::int16_t high;
  std::string_view changes;
};

inline constexpr WorldRule kWorldRules[] = {
#define ZOT_RULE_ROW(name, original, low, high, changes) \
  {#name, &WorldRules::name, original, low, high, changes},
    ZOT_WORLD_RULES(ZOT_RULE_ROW)
#undef ZOT_RULE_ROW
};

// The rule of that name, or nullptr.
const WorldRule* FindWorldRule(std::string_view name);
// Every rule's name, in the table's order, separated by ", ": for messages.
std::string WorldRuleNames();
// A name or value as a message quotes it, on one line and short: control characters as \xNN,
// and a text longer than most bytes cut there, with "...".
constexpr std::size_t kMostQuoted = 64;
std::string OneLineText(std::string_view text, std::size_t most = kMostQuoted);

// A rule set to a value, by the table's name of it.
struct RuleSetting {
  std::string_view name;
  std::int16_t value;
  bool operator==(const RuleSetting&) const = default;
};
// The rules that differ from the original's, in the table's order.
std::vector<RuleSetting> ChangedRules(const WorldRules& rules);
// "FoodColumns=640"
std::string SettingText(const RuleSetting& setting);
// "FoodColumns=640 MealSatiety=50"; empty for none.
std::string SettingsText(const std::vector<RuleSetting>& settings);
// The changed rules as SettingsText gives them; empty for the original's.
std::string RulesText(const WorldRules& rules);

// The setting of a rule, its name and range checked: nullopt with a message naming the
// fault (an unknown name gets the list of names).
std::optional<RuleSetting> CheckRuleSetting(std::string_view name, long long value,
                                            std::string& error);
// "FoodColumns is 1 to 32767, not 0": the fault of a value outside the rule's range, as given.
std::string OutOfRuleRange(const WorldRule& rule, std::string_view value);
void ApplyRuleSetting(WorldRules& rules, const RuleSetting& setting);
// Both: false with the message.
bool SetWorldRule(WorldRules& rules, std::string_view name, long long value, std::string& error);

}  // namespace zot
