#pragma once
// The Zotling table: parallel per-slot arrays over slots 1 to MaxZotlings (there is no
// slot 0; index 0 of each array is never used), the live count and the process-wide
// cursors through which every creature operation is addressed.
#include <cstdint>
#include <cstring>

#include "gfx/zotling_events.h"

namespace zot {

constexpr std::int16_t MaxZotlings = 500;
constexpr int kSlots = MaxZotlings + 1;

// Colour 0 is empty ground and colour 1 food, on the screen itself.
constexpr std::int16_t EmptyGroundColour = 0;
constexpr std::int16_t FoodColour = 1;

// Whether a slot number names a slot of the table, 1 to 500.
constexpr bool IsSlot(int slot) { return slot >= 1 && slot <= MaxZotlings; }

// Stops the program with a message naming the slot: a table access outside 1 to 500.
[[noreturn]] void SlotOutOfRange(int slot);

// One field of every slot. Builds with ZOTLINGS_CHECK_SLOTS stop at any access of a slot
// outside 1 to 500, index 0 included; other builds index the array directly.
template <typename T>
struct SlotArray {
  T values[kSlots];

  T& operator[](int slot) {
    Check(slot);
    return values[slot];
  }
  const T& operator[](int slot) const {
    Check(slot);
    return values[slot];
  }
  // Slot 1 first, MaxZotlings values.
  const T* FirstSlot() const { return values + 1; }
  void Clear() { std::memset(values, 0, sizeof values); }
  bool operator==(const SlotArray&) const = default;

 private:
  static void Check([[maybe_unused]] int slot) {
#ifdef ZOTLINGS_CHECK_SLOTS
    if (!IsSlot(slot)) {
      SlotOutOfRange(slot);
    }
#endif
  }
};

extern SlotArray<std::int16_t> PosX;
extern SlotArray<std::int16_t> PosY;
extern SlotArray<std::int16_t> BodyColour;
extern SlotArray<std::int16_t> GroundColour;
extern SlotArray<std::int16_t> SeenColour;
extern SlotArray<std::int16_t> Sight;
extern SlotArray<std::int16_t> Satiety;
extern SlotArray<std::uint8_t> MateFound;
extern SlotArray<std::uint8_t> PreyFound;
extern SlotArray<std::uint8_t> FoodTargeted;
extern SlotArray<std::int16_t> Age;
extern SlotArray<std::int16_t> FoodX;
extern SlotArray<std::int16_t> FoodY;

// Calls visit with each of the per-slot fields above, in their order.
template <typename Visit>
void ForEachSlotField(Visit&& visit) {
  visit(PosX);
  visit(PosY);
  visit(BodyColour);
  visit(GroundColour);
  visit(SeenColour);
  visit(Sight);
  visit(Satiety);
  visit(MateFound);
  visit(PreyFound);
  visit(FoodTargeted);
  visit(Age);
  visit(FoodX);
  visit(FoodY);
}

extern std::int16_t ZotlingCount;
extern std::int16_t CurrentZotling;
extern std::int16_t OtherZotling;
extern std::int16_t ScanRound;
extern std::int16_t ScanX;
extern std::int16_t ScanY;
extern std::int16_t MateIndex;
extern std::int16_t PreyIndex;
extern std::int16_t WatchedZotling;

// Appends a child of slot CurrentZotling in slot ZotlingCount + 1. The caller makes sure
// the table is not full. Tells ZotlingListener of the birth.
void GiveBirth();
// Remove the Zotling in slot PreyIndex (lost a fight), or in slot CurrentZotling for the
// cause, by moving the last live Zotling's own fields into it. With no live Zotling they do
// nothing. Tell ZotlingListener of the removal.
void RemovePrey(RemovalCause cause = RemovalCause::Fight);
void RemoveCurrent(RemovalCause cause);

// Every field and global back to 0, as at program start.
void ClearZotlingTable();

}  // namespace zot
