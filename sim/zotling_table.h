#pragma once
// The Zotling table: parallel per-slot arrays over slots 1 to MaxZotlings (there is no
// slot 0; index 0 of each array is never used), the live count and the process-wide
// cursors through which every creature operation is addressed.
#include <cstdint>

namespace zot {

constexpr std::int16_t MaxZotlings = 500;
constexpr int kSlots = MaxZotlings + 1;

// Colour 0 is empty ground and colour 1 food, on the screen itself.
constexpr std::int16_t EmptyGroundColour = 0;
constexpr std::int16_t FoodColour = 1;

// Whether a slot number names a slot of the table, 1 to 500.
constexpr bool IsSlot(int slot) { return slot >= 1 && slot <= MaxZotlings; }

extern std::int16_t PosX[kSlots];
extern std::int16_t PosY[kSlots];
extern std::int16_t BodyColour[kSlots];
extern std::int16_t GroundColour[kSlots];
extern std::int16_t SeenColour[kSlots];
extern std::int16_t Sight[kSlots];
extern std::int16_t Satiety[kSlots];
extern std::uint8_t MateFound[kSlots];
extern std::uint8_t PreyFound[kSlots];
extern std::uint8_t FoodTargeted[kSlots];
extern std::int16_t Age[kSlots];
extern std::int16_t FoodX[kSlots];
extern std::int16_t FoodY[kSlots];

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
// the table is not full.
void GiveBirth();
// Remove the Zotling in slot PreyIndex, or in slot CurrentZotling, by moving the last
// live Zotling's own fields into it. With no live Zotling they do nothing.
void RemovePrey();
void RemoveCurrent();

// Every field and global back to 0, as at program start.
void ClearZotlingTable();

}  // namespace zot
