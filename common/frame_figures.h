#pragma once
// The figures of the world once a main-loop frame has ended, which the program hands to the
// run around it: the population, the food pixels on the field, what changed the population
// during the frame, and the watched Zotling's age and satiety (none while no Zotling lives).
// With them, the table of their columns by name, in the order files give them.
#include <optional>
#include <string_view>
#include <variant>

namespace zot {

// The counts of a frame, each once. Everything that holds them is made from these lists: the
// figures here and their columns (--stats, the batch's tables), the passes' counts of births
// and deaths (sim/population_counts.h) and their names in a state's "PassCounts", the history's
// kept figures, a batch run's totals, the world's figures.
//
// What the world holds once the frame has ended: LEVEL(member, column).
#define ZOT_FRAME_LEVELS(LEVEL)   \
  LEVEL(population, "population") \
  LEVEL(food, "food")
// What changed the population during the frame's passes, births and deaths by cause: each
// is counted as the passes go, added up over a stretch of frames or a run, and saved in a
// state. CHANGE(member, column, count): the passes' count is PassCounts.count, which a state
// holds under the count's name.
#define ZOT_POPULATION_CHANGES(CHANGE)           \
  CHANGE(births, "births", births)               \
  CHANGE(deathsHunger, "deaths_hunger", hunger)  \
  CHANGE(deathsAge, "deaths_age", age)           \
  CHANGE(deathsFight, "deaths_fight", lostFight) \
  CHANGE(deathsField, "deaths_field", leftField)

struct FrameFigures {
#define ZOT_FIGURE_MEMBER(member, ...) long member = 0;
  ZOT_FRAME_LEVELS(ZOT_FIGURE_MEMBER)
  ZOT_POPULATION_CHANGES(ZOT_FIGURE_MEMBER)
#undef ZOT_FIGURE_MEMBER
  std::optional<long> watchedAge;
  std::optional<long> watchedSatiety;
  bool operator==(const FrameFigures&) const = default;
};

struct FigureColumn {
  std::string_view name;
  std::variant<long FrameFigures::*, std::optional<long> FrameFigures::*> member;
};

inline constexpr FigureColumn kFigureColumns[] = {
#define ZOT_FIGURE_COLUMN(member, column, ...) {column, &FrameFigures::member},
    ZOT_FRAME_LEVELS(ZOT_FIGURE_COLUMN)        // the population, the food
    ZOT_POPULATION_CHANGES(ZOT_FIGURE_COLUMN)  // the births, the deaths by cause
#undef ZOT_FIGURE_COLUMN
    {"watched_age", &FrameFigures::watchedAge},
    {"watched_satiety", &FrameFigures::watchedSatiety},
};

inline std::optional<long> FigureOf(const FrameFigures& figures, const FigureColumn& column) {
  return std::visit([&](auto member) { return std::optional<long>(figures.*member); },
                    column.member);
}

// Sets the column's figure; false when it has none but must have one.
inline bool SetFigure(FrameFigures& figures, const FigureColumn& column,
                      std::optional<long> value) {
  if (const auto* member = std::get_if<long FrameFigures::*>(&column.member)) {
    if (!value) return false;
    figures.** member = *value;
  } else {
    figures.*std::get<std::optional<long> FrameFigures::*>(column.member) = value;
  }
  return true;
}

}  // namespace zot
