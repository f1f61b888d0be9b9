#pragma once
// The Zotling table's slots: 1 to MaxZotlings, each field an array over them.
#include <cstdint>
#include <cstring>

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

}  // namespace zot
