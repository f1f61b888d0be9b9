#include "port/run/inspection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zot::testing {
namespace {

TEST(InspectionTest, APickTakesTheNearestLiveZotlingWithinReachTheLowestNumberOfThoseAsNear) {
  const std::vector<ZotlingSpot> spots = {
      {7, 10, 10}, {3, 13, 10}, {9, 10, 14}, {4, 12, 11}, {5, 12, 11}};
  struct Case {
    std::string name;
    int x;
    int y;
    int reach;
    long long picked;
  };
  // The two diagonal cases pin the reach to straight-line distance. From 12, 16 number 9 is about
  // 2.8 away, though its steps across and down add up to 4; from 13, 17 it is about 4.2 away,
  // though neither step is over 3.
  const Case cases[] = {
      {"on it", 10, 10, 3, 7},
      {"beside it", 11, 10, 3, 7},
      {"two on one pixel: the lower number", 12, 11, 3, 4},
      {"out of reach", 20, 20, 3, 0},
      {"just in reach, diagonally", 12, 16, 3, 9},  // 2 across, 2 down: under 3
      {"just out of reach, diagonally", 13, 17, 3, 0},
      {"a reach of 0: on it only", 10, 14, 0, 9},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(NearestWithin(spots, test.x, test.y, test.reach), test.picked) << test.name;
  }
  EXPECT_EQ(NearestWithin({}, 0, 0, 100), 0);
}

TEST(InspectionTest, TheNextGoesByDistanceFromThePointerAndComesRound) {
  // Number 2 shares a pixel with 7 and stands last in the list, so the order between them can only
  // come from their numbers, not from their places in the list.
  const std::vector<ZotlingSpot> spots = {{7, 10, 10}, {3, 13, 10}, {9, 10, 14}, {2, 10, 10}};
  // By distance from 10, 10: 2 and 7 (on it, by number), 3 (3 away), 9 (4 away).
  EXPECT_EQ(NextByDistance(spots, 10, 10, 0), 2);  // none selected: the nearest
  EXPECT_EQ(NextByDistance(spots, 10, 10, 2), 7);
  EXPECT_EQ(NextByDistance(spots, 10, 10, 7), 3);
  EXPECT_EQ(NextByDistance(spots, 10, 10, 3), 9);
  EXPECT_EQ(NextByDistance(spots, 10, 10, 9), 2);   // round again
  EXPECT_EQ(NextByDistance(spots, 10, 10, 40), 2);  // one not among them: the nearest
  EXPECT_EQ(NextByDistance({}, 10, 10, 3), 0);
}

// A world for the inspector: slots with numbers, and the lives of those numbers.
struct FakeWorld final : ZotlingNumbers {
  std::vector<long long> slots;  // the number in each live slot, slot 1 first
  std::vector<ZotlingLook> looks;
  std::map<long long, InspectedLife> lives;

  long long NumberAt(int slot) const override { return slots[static_cast<std::size_t>(slot - 1)]; }
  // Gives 0 for a number in no live slot, whether it died or never lived; Lived tells the two
  // apart.
  int SlotOf(long long number) const override {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i] == number) return static_cast<int>(i + 1);
    }
    return 0;
  }
  bool Lived(long long number) const override { return lives.count(number) != 0; }
  InspectedLife LifeOf(long long number) const override {
    const auto life = lives.find(number);
    return life != lives.end() ? life->second : InspectedLife{};
  }
  long long EldestLivingChild(long long number) const override {
    // The map goes through the numbers in rising order, so the first living child found is the one
    // with the lowest number, which counts here as the eldest.
    for (const auto& [child, life] : lives) {
      if (life.parent == number && SlotOf(child) != 0) return child;
    }
    return 0;
  }
};
// Live and Look have no parameter for the world, so they find the running test's through this
// pointer, which SetUp has to set before an Inspection calls them. Live counts slots while Look
// reads looks, so a test that changes one list must change the other to match.
FakeWorld* world = nullptr;
int Live() { return static_cast<int>(world->slots.size()); }
ZotlingLook Look(int slot) { return world->looks[static_cast<std::size_t>(slot - 1)]; }

ZotlingLook At(int slot, int x, int y, int age) {
  ZotlingLook look;
  look.slot = slot;
  look.x = x;
  look.y = y;
  look.age = age;
  return look;
}

class InspectionFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = &fake;
    fake.slots = {1, 2, 3};
    fake.looks = {At(1, 10, 10, 100), At(2, 50, 50, 200), At(3, 52, 50, 300)};
    fake.lives = {{1, {0, 0, 1, 0, "", 2}}, {2, {1, 1, 5, 0, "", 0}}, {3, {1, 1, 9, 0, "", 0}}};
  }
  // Declared before the inspection, which is built from it: members are constructed in the order
  // of their declaration.
  FakeWorld fake;
  Inspection inspection{{Live, Look}, fake};
};

TEST_F(InspectionFollowTest, NothingSelectedCostsNothingAndAPickSelectsByNumber) {
  EXPECT_FALSE(inspection.Active());
  inspection.Ask({InspectorAsk::Kind::PickAt, 51, 50, 2});
  EXPECT_TRUE(inspection.Active());
  const auto view = inspection.Look(7);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->number, 2);  // 1 away from both: the lower number
  EXPECT_EQ(view->parent, 1);
  EXPECT_EQ(view->generation, 1);
  EXPECT_TRUE(view->alive);
  EXPECT_TRUE(view->parentAlive);
  EXPECT_EQ(view->look.age, 200);
  EXPECT_EQ(view->frame, 7);
  EXPECT_FALSE(inspection.Look(7));  // nothing new
}

TEST_F(InspectionFollowTest, TheSelectedOneIsFollowedByItsNumberThroughMovesOfSlotsAndItsDeath) {
  // The number is the ask's fifth value, after the three that a pick fills.
  inspection.Ask({InspectorAsk::Kind::Number, 0, 0, 0, 3});
  ASSERT_EQ(inspection.Look(1)->look.slot, 3);
  // Number 2 died: the last slot's Zotling, 3, moved into its slot.
  fake.slots = {1, 3};
  fake.looks = {At(1, 10, 10, 99), At(2, 53, 50, 299)};
  fake.lives[2].died = 2;
  const auto moved = inspection.Look(2);
  ASSERT_TRUE(moved);
  // Slot 3 is gone by now, so finding 3 in slot 2 at x 53 shows that the slot is looked up again
  // from the number.
  EXPECT_EQ(moved->number, 3);
  EXPECT_EQ(moved->look.slot, 2);
  EXPECT_EQ(moved->look.x, 53);
  // Now 3 dies of age.
  fake.slots = {1};
  fake.looks = {At(1, 10, 10, 98)};
  fake.lives[3].died = 3;
  fake.lives[3].cause = "age";
  // The 53 expected below is no longer anywhere in the fake world; it can only have been kept from
  // Look(2), so that call has to come before the death.
  const auto dead = inspection.Look(3);
  ASSERT_TRUE(dead);
  EXPECT_FALSE(dead->alive);
  EXPECT_EQ(dead->died, 3);
  EXPECT_EQ(dead->cause, "age");
  EXPECT_EQ(dead->look.x, 53);  // its last values
  EXPECT_TRUE(dead->parentAlive);
  EXPECT_TRUE(inspection.Active());
  // Followed on to its parent, and from there to its eldest living child: none now.
  inspection.Ask({InspectorAsk::Kind::Parent});
  EXPECT_EQ(inspection.Look(3)->number, 1);
  inspection.Ask({InspectorAsk::Kind::EldestChild});
  const auto none = inspection.Look(3);
  EXPECT_EQ(none->number, 1);
  EXPECT_EQ(none->answer, "no child of it is alive");
  inspection.Ask({InspectorAsk::Kind::Clear});
  EXPECT_EQ(inspection.Look(3)->number, 0);
  EXPECT_FALSE(inspection.Active());
}

// Ctrl+Up on a Zotling whose parent died shows the parent's record from the book, marked as
// dead, and none of the values of the Zotling selected before it.
TEST_F(InspectionFollowTest, ADeadParentIsShownFromTheBookWithoutTheChildsValues) {
  inspection.Ask({InspectorAsk::Kind::Number, 0, 0, 0, 3});
  ASSERT_TRUE(inspection.Look(1)->looked);
  fake.slots = {2, 3};  // 1 died of hunger in frame 2
  fake.looks = {At(1, 50, 50, 199), At(2, 52, 50, 299)};
  fake.lives[1].died = 2;
  fake.lives[1].cause = "hunger";
  ASSERT_FALSE(inspection.Look(2)->parentAlive);
  inspection.Ask({InspectorAsk::Kind::Parent});
  const auto parent = inspection.Look(3);
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->number, 1);
  EXPECT_EQ(parent->answer, "");
  EXPECT_FALSE(parent->alive);
  EXPECT_FALSE(parent->looked);
  EXPECT_EQ(parent->look, ZotlingLook{});  // not Zotling 3's
  EXPECT_EQ(parent->died, 2);
  EXPECT_EQ(parent->cause, "hunger");
  EXPECT_EQ(parent->children, 2);
  // A world's first has no parent to follow.
  inspection.Ask({InspectorAsk::Kind::Parent});
  EXPECT_EQ(inspection.Look(3)->answer, "it has no parent to follow");
}

TEST_F(InspectionFollowTest, ANumberThatNeverLivedIsAnsweredAndSelectsNothing) {
  EXPECT_FALSE(inspection.Lived(4));
  EXPECT_FALSE(inspection.Lived(0));
  EXPECT_TRUE(inspection.Lived(2));
  inspection.Ask({InspectorAsk::Kind::Number, 0, 0, 0, 4});
  const auto view = inspection.Look(1);
  EXPECT_EQ(view->number, 0);
  EXPECT_EQ(view->answer, "no Zotling 4 has lived in this session");
}

// From 50, 50 number 2 is 0 away, 3 is 2 away and 1 about 57, and each ask goes on from the one
// selected before it.
TEST_F(InspectionFollowTest, TabGoesToTheNextNearThePointer) {
  inspection.Ask({InspectorAsk::Kind::NextNear, 50, 50});
  EXPECT_EQ(inspection.Look(1)->number, 2);
  inspection.Ask({InspectorAsk::Kind::NextNear, 50, 50});
  EXPECT_EQ(inspection.Look(1)->number, 3);
  inspection.Ask({InspectorAsk::Kind::NextNear, 50, 50});
  EXPECT_EQ(inspection.Look(1)->number, 1);
}

}  // namespace
}  // namespace zot::testing
