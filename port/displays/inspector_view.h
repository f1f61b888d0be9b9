#pragma once
// The inspector of a display: what the user asks of it (a Zotling under the pointer, the
// next one near it, the selected one's parent or eldest living child, a number), which the
// session answers between the program's updates, and what the session hands the display
// to show of the selected Zotling. Selecting never reaches the program.
#include <string>

#include "common/zotling_look.h"

namespace zot {

struct InspectorAsk {
  enum class Kind {
    PickAt,       // the live Zotling nearest to x, y within reach, or none
    NextNear,     // the next live Zotling after the selected one, by distance from x, y
    Parent,       // the selected one's parent, alive or dead
    EldestChild,  // the selected one's eldest living child
    Number,       // the Zotling of this number
    Clear,
  };
  Kind kind = Kind::Clear;
  int x = 0;  // the world's pixel under the pointer
  int y = 0;
  int reach = 0;  // in the world's pixels
  long long number = 0;
  bool operator==(const InspectorAsk&) const = default;
};

// The selected Zotling, as the display shows it; nothing selected when number is 0.
struct InspectionView {
  long long number = 0;
  long long parent = 0;  // 0: one of a world's first, or not known
  int generation = 0;    // 0 for a world's first
  int children = 0;
  long long born = 0;   // the frame of its birth, 0 when not known
  long long frame = 0;  // the frame the values are of
  bool alive = false;
  // Whether look holds its values: seen alive since it was selected. A Zotling selected
  // after its death (an ancestor, a number) has only the book's record.
  bool looked = false;
  ZotlingLook look;    // while alive, and its last values once dead
  long long died = 0;  // the frame it died in
  std::string cause;   // hunger, age, fight or field
  bool parentAlive = false;
  bool childAlive = false;
  std::string answer;  // what came of the last ask, for the user: "no Zotling there"
  bool operator==(const InspectionView&) const = default;
};

// The words of what the Zotling goes after, "wandering" when nothing.
inline std::string WhatItDoes(const ZotlingLook& look) {
  std::string words;
  const auto add = [&](const char* word) {
    if (!words.empty()) words += ", ";
    words += word;
  };
  if (look.eating) add("eating");
  if (look.hungry) add("hungry");
  if (look.walkingToFood) add("walking to food");
  if (look.afterMate) add("after a mate");
  if (look.afterPrey) add("after prey");
  return words.empty() ? "wandering" : words;
}

}  // namespace zot
