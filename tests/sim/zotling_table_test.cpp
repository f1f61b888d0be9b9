#include <set>
#include <string>

#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

using ZotlingTableTest = SimTest;

TEST_F(ZotlingTableTest, ChildStandsOnItsParentWithDrawnColourSightAndAge) {
  Live({{.x = 33, .y = 44, .sight = 21, .age = 300}, {.sight = 0}, {.sight = 77}});
  std::set<int> sights, colours;
  for (int birth = 0; birth < 200; ++birth) {
    Creatures().ZotlingCount = 3;
    Creatures().CurrentZotling = 1;
    GiveBirth();
    ASSERT_EQ(Creatures().ZotlingCount, 4);
    EXPECT_EQ(Creatures().PosX[4], 33);
    EXPECT_EQ(Creatures().PosY[4], 44);
    EXPECT_GE(Creatures().BodyColour[4], 2);
    EXPECT_LE(Creatures().BodyColour[4], 15);
    EXPECT_GE(Creatures().Age[4], 200);
    EXPECT_LE(Creatures().Age[4], 499);
    EXPECT_EQ(Creatures().FoodTargeted[4], 0);
    sights.insert(Creatures().Sight[4]);
    colours.insert(Creatures().BodyColour[4]);
    Creatures().Sight[4] = 0;  // as if never used, so that draws naming it are drawn again
  }
  // Only the slots holding more than 20 are copied: the parent's own and slot 3's.
  EXPECT_EQ(sights, (std::set<int>{21, 77}));
  EXPECT_EQ(colours.size(), 14u);
}

TEST_F(ZotlingTableTest, ChildAgeFromItsParentsAge) {
  for (std::int16_t parentAge : {1, 0, -5, -32768}) {
    Live({{.sight = 30, .age = parentAge}});
    Creatures().CurrentZotling = 1;
    GiveBirth();
    EXPECT_EQ(Creatures().Age[2], 200) << parentAge;
  }
}

TEST_F(ZotlingTableTest, ChildTakesSlotFivesSatietyAndTheStaleFieldsOfItsSlot) {
  Live({{.sight = 30}, {.sight = 30}, {.sight = 30}, {.sight = 30}});
  Creatures().Satiety[5] = -17;
  Creatures().MateFound[5] = 1;
  Creatures().PreyFound[5] = 1;
  Creatures().GroundColour[5] = 9;
  Creatures().SeenColour[5] = 4;
  Creatures().FoodX[5] = 12;
  Creatures().FoodY[5] = 13;
  Creatures().FoodTargeted[5] = 1;
  Creatures().CurrentZotling = 2;
  GiveBirth();
  EXPECT_EQ(Creatures().Satiety[5], -17);
  EXPECT_EQ(Creatures().MateFound[5], 1);
  EXPECT_EQ(Creatures().PreyFound[5], 1);
  EXPECT_EQ(Creatures().GroundColour[5], 9);
  EXPECT_EQ(Creatures().SeenColour[5], 4);
  EXPECT_EQ(Creatures().FoodX[5], 12);
  EXPECT_EQ(Creatures().FoodY[5], 13);
  EXPECT_EQ(Creatures().FoodTargeted[5], 0);

  // Born into slot 3 of a table of two: slot 5's satiety, whoever held it.
  Live({{.sight = 30}, {.sight = 30}});
  Creatures().Satiety[5] = 42;
  Creatures().CurrentZotling = 1;
  GiveBirth();
  EXPECT_EQ(Creatures().Satiety[3], 42);
  EXPECT_EQ(Creatures().GroundColour[3], 0);  // never used
}

TEST_F(ZotlingTableTest, The499thBirthFillsTheTable) {
  for (int slot = 1; slot <= 499; ++slot) Put(slot, {.sight = 30});
  Creatures().ZotlingCount = 499;
  Creatures().CurrentZotling = 7;
  GiveBirth();
  EXPECT_EQ(Creatures().ZotlingCount, 500);
  GiveBirth();  // a full table takes no more
  EXPECT_EQ(Creatures().ZotlingCount, 500);
}

TEST_F(ZotlingTableTest, RemovalsMoveTheLastZotlingsOwnFieldsIn) {
  struct Case {
    const char* name;
    bool prey;
    int slot;
  };
  for (const Case& c :
       {Case{"current in the middle", false, 2}, Case{"prey in the middle", true, 2},
        Case{"current last", false, 4}, Case{"beyond the count", false, 7}}) {
    ClearZotlingTable();
    for (int s = 1; s <= 7; ++s) {
      Put(s, {.x = static_cast<std::int16_t>(s),
              .y = static_cast<std::int16_t>(10 * s),
              .bodyColour = static_cast<std::int16_t>(s + 2),
              .sight = static_cast<std::int16_t>(20 + s),
              .satiety = static_cast<std::int16_t>(-s),
              .age = static_cast<std::int16_t>(100 * s)});
      Creatures().GroundColour[s] = Creatures().SeenColour[s] = Creatures().FoodX[s] =
          Creatures().FoodY[s] = static_cast<std::int16_t>(50 + s);
      Creatures().MateFound[s] = Creatures().PreyFound[s] = Creatures().FoodTargeted[s] =
          static_cast<std::uint8_t>(s % 2);
    }
    Creatures().ZotlingCount = 4;
    (c.prey ? Creatures().PreyIndex : Creatures().CurrentZotling) =
        static_cast<std::int16_t>(c.slot);
    c.prey ? RemovePrey() : RemoveCurrent(RemovalCause::Age);
    EXPECT_EQ(Creatures().ZotlingCount, 3) << c.name;
    for (int s = 1; s <= 7; ++s) {
      const int from = s == c.slot ? 4 : s;  // the six moved fields
      EXPECT_EQ(Creatures().PosX[s], from) << c.name << " slot " << s;
      EXPECT_EQ(Creatures().PosY[s], 10 * from);
      EXPECT_EQ(Creatures().BodyColour[s], from + 2);
      EXPECT_EQ(Creatures().Sight[s], 20 + from);
      EXPECT_EQ(Creatures().Satiety[s], -from);
      EXPECT_EQ(Creatures().Age[s], 100 * from);
      EXPECT_EQ(Creatures().GroundColour[s], 50 + s);  // the rest stays with the slot
      EXPECT_EQ(Creatures().FoodY[s], 50 + s);
      EXPECT_EQ(Creatures().MateFound[s], s % 2);
    }
  }
}

TEST_F(ZotlingTableTest, RemovalWithNoLiveZotlingDoesNothing) {
  Put(1, {.x = 9});
  Creatures().ZotlingCount = 0;
  Creatures().CurrentZotling = 1;
  RemoveCurrent(RemovalCause::Age);
  Creatures().PreyIndex = 1;
  RemovePrey();
  EXPECT_EQ(Creatures().ZotlingCount, 0);
  EXPECT_EQ(Creatures().PosX[1], 9);
}

TEST_F(ZotlingTableTest, NoOperationTouchesTheScreen) {
  PutPixel(100, 100, 7);
  Live({{.sight = 30}, {.sight = 30}});
  const auto before = Graphics().pixels;
  Creatures().CurrentZotling = 1;
  GiveBirth();
  RemoveCurrent(RemovalCause::Age);
  Creatures().PreyIndex = 1;
  RemovePrey();
  EXPECT_EQ(Graphics().pixels, before);
}

// Tables that play never makes: no slot the draw can name holds more than 20. The draw
// would never end; the child takes Sight 21 instead.
TEST_F(ZotlingTableTest, SightDrawWithNothingToCopyEnds) {
  struct Case {
    std::int16_t parentSight;
    int slotOfSeventy;  // a slot holding 70, beyond the draw's reach, or 0 for none
  };
  for (const Case& c : {Case{20, 0}, Case{-100, 3}, Case{-32768, 0}, Case{-101, 0}, Case{0, 150}}) {
    ClearZotlingTable();
    Live({{.sight = c.parentSight}, {.sight = 10}});
    if (c.slotOfSeventy != 0) Creatures().Sight[c.slotOfSeventy] = 70;
    Creatures().CurrentZotling = 1;
    GiveBirth();
    EXPECT_EQ(Creatures().ZotlingCount, 3) << c.parentSight;
    EXPECT_EQ(Creatures().Sight[3], 21) << c.parentSight;
  }
}

#ifdef ZOTLINGS_CHECK_SLOTS
TEST(ZotlingTableDeathTest, AccessOutsideTheSlotsStopsTheProgram) {
  for (const int slot : {0, -1, 501}) {
    EXPECT_DEATH(static_cast<void>(Creatures().PosX[slot]),
                 "slot " + std::to_string(slot) + " outside 1 to 500");
  }
}
#endif

}  // namespace
}  // namespace zot::testing
