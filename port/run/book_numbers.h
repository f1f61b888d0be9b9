/*
 * Implements ZotlingNumbers as lookups in an id book that it points to but does not own; until Use
 * is called, the lookups find nothing.
 */
#pragma once
// The inspector's numbers from the session's id book (port/outputs/zotling_book.h).
#include "port/outputs/zotling_book.h"
#include "port/run/inspection.h"

namespace zot {

class BookNumbers final : public ZotlingNumbers {
 public:
  // Only the address is kept, so the book must outlive its use here.
  void Use(const ZotlingBook& book) { book_ = &book; }

  long long NumberAt(int slot) const override;
  int SlotOf(long long number) const override;
  bool Lived(long long number) const override;
  InspectedLife LifeOf(long long number) const override;
  long long EldestLivingChild(long long number) const override;

 private:
  const ZotlingBook* book_ = nullptr;
};

}  // namespace zot
