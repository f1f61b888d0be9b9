#include "sim/movement.h"

#include "gfx/graph.h"
#include "sim/creature_world.h"
#include "sim/occupancy.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
constexpr std::int16_t kHungryBelow = 20;

void Step(int dx, int dy) {
  CreatureWorld& world = Creatures();
  const int i = world.CurrentZotling;
  SetPosition(i, static_cast<std::int16_t>(world.PosX[i] + dx),
              static_cast<std::int16_t>(world.PosY[i] + dy));
  const int left = world.Satiety[i] < kHungryBelow ? EmptyGroundColour : world.GroundColour[i];
  PutPixel(static_cast<std::int16_t>(world.PosX[i] - dx),
           static_cast<std::int16_t>(world.PosY[i] - dy), left);
}
}  // namespace

void MoveRight() { Step(1, 0); }
void MoveLeft() { Step(-1, 0); }
void MoveUp() { Step(0, -1); }
void MoveDown() { Step(0, 1); }

void PlotZotling(std::int16_t x, std::int16_t y, std::int16_t colour) {
  CreatureWorld& world = Creatures();
  world.GroundColour[world.CurrentZotling] = GetPixel(x, y);
  PutPixel(x, y, colour);
}

}  // namespace zot
