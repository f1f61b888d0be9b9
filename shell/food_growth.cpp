#include "shell/food_growth.h"

#include "gfx/graph.h"
#include "gfx/pixel_string.h"
#include "gfx/runtime.h"
#include "shell/world.h"
#include "sim/creature_world.h"
#include "sim/world_rules.h"
#include "sim/zotling_table.h"

namespace zot {

namespace {
struct BlobRow {
  int dy;
  int dx;  // where the row's text starts, left of GrowX
  const char* text;
};
struct Blob {
  const BlobRow* rows;
  int count;
};
constexpr BlobRow kShape0[] = {{-2, -4, "  bbbb  "},
                               {-1, -4, " bbbbbb "},
                               {0, -4, "bbbbbbbb "},
                               {1, -4, " bbbbbb "},
                               {2, -4, "  bbbb  "}};
constexpr BlobRow kShape1[] = {{-1, -3, " bbbbb "}, {0, -3, "bbbbbbb "}, {1, -3, " bbbbb "}};
constexpr BlobRow kShape2[] = {{-1, -2, " bbbb "}, {0, -2, "bbbbbb "}, {1, -2, " bbbb "}};
constexpr Blob kShapes[3] = {{kShape0, 5}, {kShape1, 3}, {kShape2, 3}};
}  // namespace

void GrowFood() {
  World& world = Shell();
  // The probed columns end at FoodColumns whatever the screen's width: a draw at or right
  // of it is drawn again. Every draw of column 0 stands, so the draw ends.
  for (int probe = 0; probe < world.Rules.FoodProbes; ++probe) {
    do {
      world.GrowX = static_cast<std::int16_t>(Random(GetMaxX()));
    } while (world.GrowX >= world.Rules.FoodColumns);
    world.GrowY = static_cast<std::int16_t>(Random(GetMaxY() - 22));
    world.GrowPixel = GetPixel(world.GrowX, world.GrowY);
    world.GrowShape = static_cast<std::int16_t>(Random(3));
    const Blob& blob = kShapes[world.GrowShape];
    for (int r = 0; r < blob.count; ++r) {
      if (world.GrowPixel == FoodColour) {
        const BlobRow& row = blob.rows[r];
        DrawPixelString(static_cast<std::int16_t>(world.GrowX + row.dx),
                        static_cast<std::int16_t>(world.GrowY + row.dy), row.text);
      }
    }
  }
}

}  // namespace zot
