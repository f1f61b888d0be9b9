#include "sim/movement.h"

#include "gfx/graph.h"
#include "sim/creature_world.h"
#include "sim/occupancy.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
constexpr std::int16_t kHungryBelow = 20;

void Step(int dx, int dy) {
  const int i = Creatures().CurrentZotling;
  SetPosition(i, static_cast<std::int16_t>(Creatures().PosX[i] + dx),
              static_cast<std::int16_t>(Creatures().PosY[i] + dy));
  const int left =
      Creatures().Satiety[i] < kHungryBelow ? EmptyGroundColour : Creatures().GroundColour[i];
  PutPixel(static_cast<std::int16_t>(Creatures().PosX[i] - dx),
           static_cast<std::int16_t>(Creatures().PosY[i] - dy), left);
}
}  // namespace

void MoveRight() { Step(1, 0); }
void MoveLeft() { Step(-1, 0); }
void MoveUp() { Step(0, -1); }
void MoveDown() { Step(0, 1); }

void PlotZotling(std::int16_t x, std::int16_t y, std::int16_t colour) {
  Creatures().GroundColour[Creatures().CurrentZotling] = GetPixel(x, y);
  PutPixel(x, y, colour);
}

}  // namespace zot
