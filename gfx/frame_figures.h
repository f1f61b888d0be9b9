#pragma once
// The figures of the world once a main-loop frame has ended, which the program hands to the
// run around it: the population, the food pixels on the field, what changed the population
// during the frame, and the watched Zotling's age and satiety (none while no Zotling lives).
// With them, the table of their columns by name, in the order files give them.
#include <array>
#include <optional>
#include <string_view>
#include <variant>

namespace zot {

struct FrameFigures {
  long population = 0;
  long food = 0;
  long births = 0;
  long deathsHunger = 0;
  long deathsAge = 0;
  long deathsFight = 0;
  long deathsField = 0;
  std::optional<long> watchedAge;
  std::optional<long> watchedSatiety;
  bool operator==(const FrameFigures&) const = default;
};

struct FigureColumn {
  std::string_view name;
  std::variant<long FrameFigures::*, std::optional<long> FrameFigures::*> member;
};

inline constexpr std::array<FigureColumn, 9> kFigureColumns{{
    {"population", &FrameFigures::population},
    {"food", &FrameFigures::food},
    {"births", &FrameFigures::births},
    {"deaths_hunger", &FrameFigures::deathsHunger},
    {"deaths_age", &FrameFigures::deathsAge},
    {"deaths_fight", &FrameFigures::deathsFight},
    {"deaths_field", &FrameFigures::deathsField},
    {"watched_age", &FrameFigures::watchedAge},
    {"watched_satiety", &FrameFigures::watchedSatiety},
}};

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
