#pragma once
// What the creature operations tell whoever listens: each birth and each removal, by slot.
// The port keeps a number for each Zotling's life from them (its id book); the simulation
// knows nothing of numbers. With nobody listening the operations tell nothing, and cost what
// they cost without it: one test of a pointer on a birth or a removal.
#include <array>
#include <cstdint>
#include <vector>

namespace zot {

// Why a Zotling was removed, as --stats counts it.
enum class RemovalCause : std::uint8_t { Hunger, Age, Fight, Field };

class ZotlingEvents {
 public:
  // The Zotling in parentSlot gave birth to one in childSlot, the new last live slot.
  virtual void Born(int parentSlot, int childSlot) = 0;
  // A removal of slot `slot` while lastSlot (the live count before it) was the last live
  // one: the last one's fields move into slot when slot is a live slot before it, and the
  // live count drops by one in every case.
  virtual void Removed(int slot, int lastSlot, RemovalCause cause) = 0;

 protected:
  ~ZotlingEvents() = default;
};

// Who listens now; null when nobody does.

// The per-slot fields of the live Zotlings, under the dump's names, in the dump's order.
constexpr int kZotlingFieldCount = 13;
using ZotlingFields = std::array<std::int16_t, kZotlingFieldCount>;
struct LiveZotlings {
  // slots[i] holds slot i + 1's fields, one entry a live slot.
  std::vector<ZotlingFields> slots;
};
// The names of the fields, as the dump names them.
inline constexpr std::array<const char*, kZotlingFieldCount> kZotlingFieldNames = {
    "PosX",      "PosY",      "BodyColour",   "GroundColour", "SeenColour", "Sight", "Satiety",
    "MateFound", "PreyFound", "FoodTargeted", "Age",          "FoodX",      "FoodY"};
// Reads the live Zotlings' fields into live, reusing its memory.
using ZotlingReader = void (*)(LiveZotlings& live);

}  // namespace zot
