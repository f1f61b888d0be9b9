#pragma once
// Changes of a state's JSON that keep it JSON, for the state contents target's mutator:
// most changes of the text's bytes leave no JSON at all, and the checks behind the parser
// unmet. One change sets a value somewhere in the state to another, at or near the ends of
// the ranges that the state's checks and the program's loops meet, or of another type;
// takes a field or an element out, or gives an element twice; or sets one of the world's
// rules, which makes the state a variant's, of version 2.
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "common/rules.h"

namespace zot {

using StateJson = nlohmann::ordered_json;
using Draws = std::minstd_rand;

inline StateJson OtherNumber(const StateJson& old, Draws& draw) {
  // The ends of the ranges of the state's fields and of the program's tables and screens.
  static constexpr long long kEnds[] = {
      0,    1,     -1,     2,     9,      10,    15,    16,         20,         21,        63,
      64,   255,   256,    319,   320,    460,   480,   500,        501,        640,       4096,
      4097, 32767, -32768, 32768, -32769, 65535, 65536, 2147483647, 4294967295, 4294967296};
  // And beyond a signed number's range, which a reader taking them as signed would wrap.
  static constexpr unsigned long long kBeyond[] = {1ULL << 63,
                                                   std::numeric_limits<std::uint64_t>::max()};
  static constexpr long long kFar[] = {1LL << 62, (1LL << 62) + 1,
                                       std::numeric_limits<long long>::max(),
                                       std::numeric_limits<long long>::min()};
  switch (draw() % 4) {
    case 0:
      if (old.is_number_integer()) {
        const long long value = old.get<long long>();
        if (value > -(1LL << 62) && value < (1LL << 62)) {
          return value + static_cast<long long>(draw() % 7) - 3;
        }
      }
      [[fallthrough]];
    case 1:
      if (draw() % 16 == 0) return kBeyond[draw() % std::size(kBeyond)];
      return draw() % 8 == 0 ? kFar[draw() % std::size(kFar)] : kEnds[draw() % std::size(kEnds)];
    case 2: return static_cast<std::int16_t>(draw());
    default: return static_cast<std::uint32_t>(draw() << 1);
  }
}

inline StateJson OtherValue(const StateJson& old, Draws& draw) {
  // Key tokens, the drivers' names, and values of no use anywhere.
  static constexpr const char* kTexts[] = {"esc",    "space",  "enter",   "1",      "2",
                                           "9",      "right",  "left",    "code:0", "code:27",
                                           "ext:75", "ext:77", "svga256", "VGA",    ""};
  switch (draw() % 16) {
    case 0: return nullptr;
    case 1: return 2.5;
    case 2: return kTexts[draw() % std::size(kTexts)];
    case 3: return StateJson::array();
    case 4: return StateJson::object();
    default:
      return old.is_string() ? StateJson(kTexts[draw() % std::size(kTexts)])
                             : OtherNumber(old, draw);
  }
}

// One of the rules set to a value at or near the ends of its range, or another.
inline void SetRule(StateJson& state, Draws& draw) {
  const WorldRule& rule = kWorldRules[draw() % std::size(kWorldRules)];
  const long long values[] = {rule.low,       rule.high,
                              rule.low - 1LL, rule.high + 1LL,
                              rule.original,  rule.low + static_cast<long long>(draw() % 64)};
  StateJson& rules = state["rules"];
  if (!rules.is_object()) rules = StateJson::object();
  rules[std::string(rule.name)] = draw() % 8 == 0 ? OtherValue(rule.original, draw)
                                                  : StateJson(values[draw() % std::size(values)]);
}

// A field or element somewhere in the state, each level's drawn alike, changed; or, at
// the level where the walk stopped, one of its fields or elements taken out or given twice.
inline void ChangeSomewhere(StateJson& state, Draws& draw) {
  StateJson* at = &state;
  while (at->is_structured() && !at->empty() && draw() % 8 != 0) {
    if (at->is_object()) {
      auto member = at->begin();
      std::advance(member, static_cast<std::ptrdiff_t>(draw() % at->size()));
      at = &member.value();
    } else {
      at = &(*at)[draw() % at->size()];
    }
  }
  if (!at->is_structured() || at->empty()) {
    *at = OtherValue(*at, draw);
  } else if (at->is_object()) {
    auto member = at->begin();
    std::advance(member, static_cast<std::ptrdiff_t>(draw() % at->size()));
    at->erase(member);
  } else if (draw() % 2 == 0) {
    at->erase(draw() % at->size());
  } else {
    at->push_back(StateJson((*at)[draw() % at->size()]));
  }
}

// One change of the state; version is the header's, which a rule set makes 2.
inline void ChangeState(StateJson& state, int& version, Draws& draw) {
  if (!state.is_object() || draw() % 8 != 0) {
    ChangeSomewhere(state, draw);
    return;
  }
  SetRule(state, draw);
  version = 2;
}

}  // namespace zot
