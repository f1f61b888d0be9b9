#include "shell/world_setup.h"

#include "gfx/graph.h"
#include "gfx/runtime.h"
#include "sim/creature_world.h"
#include "sim/occupancy.h"
#include "sim/tick.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
struct StartingZotling {
  std::int16_t x, y, bodyColour, sight, satiety, age;
};
constexpr StartingZotling kStartingZotlings[6] = {
    {140, 100, 5, 40, 10, 300}, {150, 100, 2, 60, 10, 200}, {140, 110, 4, 30, 10, 300},
    {160, 110, 5, 50, 10, 200}, {150, 120, 8, 60, 10, 300}, {150, 130, 12, 40, 10, 240},
};

struct Point {
  int x, y;
};
constexpr Point kFoodLineStarts[3] = {{150, 100}, {155, 102}, {148, 98}};

struct PaletteEntry {
  int colour, red, green, blue;
};
// Colour 1, the food, becomes a dark green; 0 and 11 keep the mode's defaults. The red
// of colour 3 is 66, as it always was: the colour registers keep its low six bits.
constexpr PaletteEntry kPalette[] = {
    {1, 10, 21, 10},  {2, 60, 46, 43},  {3, 66, 36, 30},  {4, 50, 40, 60},  {5, 60, 33, 20},
    {6, 60, 35, 57},  {7, 55, 55, 55},  {8, 60, 63, 60},  {9, 50, 40, 40},  {10, 50, 30, 30},
    {12, 60, 40, 20}, {13, 60, 30, 60}, {14, 60, 55, 50}, {15, 60, 60, 60},
};

void PlaceZotlings() {
  CreatureWorld& world = Creatures();
  for (world.CurrentZotling = 1; world.CurrentZotling <= 6; ++world.CurrentZotling) {
    const int i = world.CurrentZotling;
    const StartingZotling& z = kStartingZotlings[i - 1];
    SetPosition(i, z.x, z.y);
    world.BodyColour[i] = z.bodyColour;
    world.Sight[i] = z.sight;
    world.Satiety[i] = z.satiety;
    world.Age[i] = z.age;
    world.FoodTargeted[i] = 0;
  }
  world.CurrentZotling = 6;  // where the loop over the six slots ends
}

void DrawFood() {
  SetColor(1);
  SetLineStyle(CenterLn, 2, ThickWidth);
  for (const Point& start : kFoodLineStarts) {
    const int endX = Random(460);
    // With GetMaxY() at 479 the end lies in rows 0 to 456; the thick line reaches one row further,
    // to 457, still above the status frame's first row, 458.
    const int endY = Random(GetMaxY() - 22);
    Line(start.x, start.y, endX, endY);
  }
  // DrawStatusFrame sets no line style of its own and needs thin lines.
  SetLineStyle(SolidLn, 0, NormWidth);
  // Starts at 0 to 14. The body runs before the test, so 0 still draws once, while 3 draws radii
  // 3, 2 and 1.
  int radius = Random(15);
  do {
    FillEllipse(150, 100, radius, radius);
    --radius;
  } while (radius >= 1);
}

void DrawStatusFrame() {
  const int maxY = GetMaxY();
  SetColor(15);
  Line(0, maxY - 21, 272, maxY - 21);
  Line(248, maxY - 21, 248, maxY - 1);
  Line(272, maxY - 21, 272, maxY - 1);
  // Colour 7 must come second: it covers columns 249 to 271 of the top row, already drawn in
  // colour 15.
  SetColor(7);
  Line(0, maxY - 20, 272, maxY - 20);
  Line(249, maxY - 21, 271, maxY - 21);
  Line(249, maxY - 21, 249, maxY - 1);
  Line(271, maxY - 21, 271, maxY - 1);
}
}  // namespace

void SetUpWorld() {
  CreatureWorld& world = Creatures();
  ClearDevice();
  world.TickDelay = 0;
  world.ZotlingCount = 6;
  world.WatchedZotling = 2;
  PlaceZotlings();
  DrawFood();
  DrawStatusFrame();
  for (const PaletteEntry& p : kPalette) {
    SetRGBPalette(p.colour, p.red, p.green, p.blue);
  }
}

}  // namespace zot
