/*
 * Answers questions about a Zotling's number by looking it up in the id book, narrowing it to the
 * book's int only after a range check. With no book, or a number out of range, the answer is 0,
 * false or a default InspectedLife.
 */
#include "port/run/book_numbers.h"

#include <limits>

namespace zot {

namespace {
// A number the book can give: its numbers are ints.
bool Fits(long long number) { return number >= 1 && number <= std::numeric_limits<int>::max(); }
}  // namespace

long long BookNumbers::NumberAt(int slot) const { return book_ ? book_->IdOfSlot(slot) : 0; }

int BookNumbers::SlotOf(long long number) const {
  return book_ && Fits(number) ? book_->SlotOfId(static_cast<int>(number)) : 0;
}

bool BookNumbers::Lived(long long number) const {
  return book_ && Fits(number) && book_->Life(static_cast<int>(number)).has_value();
}

InspectedLife BookNumbers::LifeOf(long long number) const {
  InspectedLife inspected;
  if (!Lived(number)) return inspected;
  const ZotlingLife life = *book_->Life(static_cast<int>(number));
  // Unknown parents are -1 in the book and come out as 0, like a world's first.
  inspected.parent = life.parent == kUnknownParent ? 0 : life.parent;
  inspected.generation = life.generation;
  inspected.born = life.born;
  inspected.died = life.died;
  // A living Zotling's cause field still holds its default, Hunger, so it is not passed on.
  if (life.died != 0) inspected.cause = CauseWord(life.cause);
  inspected.children = life.children;
  return inspected;
}

long long BookNumbers::EldestLivingChild(long long number) const {
  if (!Lived(number)) return 0;
  for (const int child : book_->Children(static_cast<int>(number))) {
    if (const auto life = book_->Life(child); life && life->died == 0) return child;
  }
  return 0;
}

}  // namespace zot
