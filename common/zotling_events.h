#pragma once
// What the creature operations tell whoever listens: each birth and each removal, by slot.
// The port keeps a number for each Zotling's life from them (its id book); the simulation
// knows nothing of numbers. With nobody listening the operations tell nothing, and cost what
// they cost without it: one test of a pointer on a birth or a removal.
#include <array>
#include <cstddef>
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

// The per-slot fields of the Zotling table, each once: its name (the dump's) and its type, in
// the dump's order. The table's arrays, the names, the variables of a state and the
// inspector's fields are all made from this list.
#define ZOT_SLOT_FIELDS(FIELD)      \
  FIELD(PosX, std::int16_t)         \
  FIELD(PosY, std::int16_t)         \
  FIELD(BodyColour, std::int16_t)   \
  FIELD(GroundColour, std::int16_t) \
  FIELD(SeenColour, std::int16_t)   \
  FIELD(Sight, std::int16_t)        \
  FIELD(Satiety, std::int16_t)      \
  FIELD(MateFound, std::uint8_t)    \
  FIELD(PreyFound, std::uint8_t)    \
  FIELD(FoodTargeted, std::uint8_t) \
  FIELD(Age, std::int16_t)          \
  FIELD(FoodX, std::int16_t)        \
  FIELD(FoodY, std::int16_t)

// A field by its place in that order.
enum class SlotField : std::size_t {
#define ZOT_SLOT_FIELD_ENTRY(name, type) name,
  ZOT_SLOT_FIELDS(ZOT_SLOT_FIELD_ENTRY)
#undef ZOT_SLOT_FIELD_ENTRY
};

constexpr int kZotlingFieldCount = 0
#define ZOT_SLOT_FIELD_COUNT(name, type) +1
    ZOT_SLOT_FIELDS(ZOT_SLOT_FIELD_COUNT)
#undef ZOT_SLOT_FIELD_COUNT
    ;
using ZotlingFields = std::array<std::int16_t, kZotlingFieldCount>;
struct LiveZotlings {
  // slots[i] holds slot i + 1's fields, one entry a live slot.
  std::vector<ZotlingFields> slots;
};
// The names of the fields, as the dump names them.
inline constexpr std::array<const char*, kZotlingFieldCount> kZotlingFieldNames = {
#define ZOT_SLOT_FIELD_NAME(name, type) #name,
    ZOT_SLOT_FIELDS(ZOT_SLOT_FIELD_NAME)
#undef ZOT_SLOT_FIELD_NAME
};
constexpr const char* FieldName(SlotField field) {
  return kZotlingFieldNames[static_cast<std::size_t>(field)];
}
// Reads the live Zotlings' fields into live, reusing its memory.
using ZotlingReader = void (*)(LiveZotlings& live);

}  // namespace zot
