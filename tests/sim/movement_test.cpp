#include "sim/movement.h"

#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

using MovementTest = SimTest;

TEST_F(MovementTest, LeftPixelIsClearedWhenHungryAndRestoredOtherwise) {
  struct Case {
    std::int16_t satiety;
    int expected;
  };
  for (const Case& c : {Case{19, 0}, Case{20, 7}, Case{-50, 0}, Case{100, 7}}) {
    Live({{.x = 10, .y = 10, .satiety = c.satiety}});
    Creatures().CurrentZotling = 1;
    Creatures().GroundColour[1] = 7;
    PutPixel(10, 10, 3);
    PutPixel(11, 10, 9);
    MoveRight();
    EXPECT_EQ(Creatures().PosX[1], 11);
    EXPECT_EQ(GetPixel(10, 10), c.expected) << c.satiety;
    EXPECT_EQ(GetPixel(11, 10), 9);  // the new pixel is not drawn
  }
}

TEST_F(MovementTest, EachMoveRepaintsThePixelItLeft) {
  struct Case {
    void (*move)();
    int dx, dy;
  };
  for (const Case& c :
       {Case{MoveRight, 1, 0}, Case{MoveLeft, -1, 0}, Case{MoveUp, 0, -1}, Case{MoveDown, 0, 1}}) {
    ClearDevice();
    Live({{.x = 50, .y = 50, .satiety = 30}});
    Creatures().CurrentZotling = 1;
    Creatures().GroundColour[1] = 6;
    c.move();
    EXPECT_EQ(Creatures().PosX[1], 50 + c.dx);
    EXPECT_EQ(Creatures().PosY[1], 50 + c.dy);
    EXPECT_EQ(GetPixel(50, 50), 6);
    EXPECT_EQ(GetPixel(50 + c.dx, 50 + c.dy), 0);
  }
}

TEST_F(MovementTest, OnlyTheFirstPixelLeftIsTheOneTheZotlingWasDrawnOn) {
  Live({{.x = 20, .y = 20, .satiety = 30}});
  Creatures().CurrentZotling = 1;
  PutPixel(20, 20, 1);  // food under it
  PlotZotling(20, 20, 5);
  EXPECT_EQ(Creatures().GroundColour[1], 1);
  MoveRight();
  MoveRight();
  EXPECT_EQ(GetPixel(20, 20), 1);
  EXPECT_EQ(GetPixel(21, 20), 1);  // it was empty: the remembered food is painted there too

  ClearDevice();
  Live({{.x = 20, .y = 20, .satiety = 30}});
  PlotZotling(20, 20, 5);  // on empty ground
  PutPixel(21, 20, 1);
  MoveRight();
  MoveRight();
  EXPECT_EQ(GetPixel(21, 20), 0);  // food wiped in passing
}

TEST_F(MovementTest, PlotRemembersWhatWasUnderItEvenItself) {
  Live({{}});
  Creatures().CurrentZotling = 1;
  PutPixel(30, 30, 7);
  PlotZotling(30, 30, 12);
  EXPECT_EQ(Creatures().GroundColour[1], 7);
  EXPECT_EQ(GetPixel(30, 30), 12);
  PlotZotling(30, 30, 12);
  EXPECT_EQ(Creatures().GroundColour[1], 12);
}

TEST_F(MovementTest, UpThenDownComesBackPaintingBothWithTheSameColour) {
  Live({{.x = 40, .y = 40, .satiety = 30}});
  Creatures().CurrentZotling = 1;
  Creatures().GroundColour[1] = 4;
  MoveUp();
  MoveDown();
  EXPECT_EQ(Creatures().PosY[1], 40);
  EXPECT_EQ(GetPixel(40, 40), 4);
  EXPECT_EQ(GetPixel(40, 39), 4);
}

TEST_F(MovementTest, MovesOffTheScreenPaintNothing) {
  Live({{.x = -1, .y = 0, .satiety = 30}});
  Creatures().CurrentZotling = 1;
  Creatures().GroundColour[1] = 4;
  const auto before = Graphics().pixels;
  MoveLeft();
  EXPECT_EQ(Creatures().PosX[1], -2);
  EXPECT_EQ(Graphics().pixels, before);
}

}  // namespace
}  // namespace zot::testing
