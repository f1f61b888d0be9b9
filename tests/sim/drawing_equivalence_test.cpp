// Passes over random tables, with the status bar drawn only where that could change a
// pixel and with it drawn in full every time: the same screens, tables and generator.
#include <random>

#include "gfx/fonts.h"
#include "gfx/platform_world.h"
#include "gfx/timing.h"
#include "sim/creature_world.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

struct World {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> view;
  std::string numberText;
  std::uint32_t seed = 0;
  std::vector<std::int16_t> fields;  // every field of every slot, then the counters

  bool operator==(const World&) const = default;
};

World Capture() {
  World w{Graphics().pixels, {}, Creatures().NumberText, Platform().RandSeed, {}};
  const auto* view = static_cast<const std::uint8_t*>(Creatures().ViewImage);
  if (view != nullptr) w.view.assign(view, view + Creatures().ViewImageSize);
  ForEachSlotField([&w](const auto& field) {
    for (int slot = 1; slot <= MaxZotlings; ++slot) w.fields.push_back(field[slot]);
  });
  w.fields.insert(
      w.fields.end(),
      {Creatures().ZotlingCount, Creatures().CurrentZotling, Creatures().OtherZotling,
       Creatures().ScanRound, Creatures().ScanX, Creatures().ScanY, Creatures().MateIndex,
       Creatures().PreyIndex, Creatures().WatchedZotling, Creatures().TickDelay});
  return w;
}

struct Case {
  unsigned seed;
  // No probes, deaths or births: the bar's numbers stay the same for long stretches, so
  // that what is drawn into it between passes meets a bar that is not drawn again.
  bool quiet;
};

class DrawingEquivalenceTest : public SimTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    SetDelaysSkipped(true);  // the speed shows in the bar; the passes need not wait for it
  }
  void TearDown() override {
    SetDelaysSkipped(false);
    UseStraightforwardDrawing(false);
    SimTest::TearDown();
  }

  static void OpenMode(std::int16_t mode) {
    std::int16_t driver = VGA;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
  }

  // In a quiet world a stale slot beyond the live ones, whose numbers no pass changes.
  static std::int16_t Watched(std::mt19937& draw, bool quiet) {
    const int low = quiet ? Creatures().ZotlingCount + 1 : 0,
              high = quiet ? MaxZotlings : Creatures().ZotlingCount;
    return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(draw));
  }

  // A table of live and stale slots over food and debris; some Zotlings stand in the
  // status bar's rows, some off the screen.
  static void FillWorld(std::mt19937& draw, bool quiet) {
    auto between = [&draw](int low, int high) {
      return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(draw));
    };
    const int width = GetMaxX() + 1, height = GetMaxY() + 1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int kind = between(0, 99);
        if (kind < 30) PutPixel(x, y, FoodColour);
        if (kind == 99) PutPixel(x, y, between(2, 15));
      }
    ClearZotlingTable();
    for (int slot = 1; slot <= MaxZotlings; ++slot) {
      const int where = between(0, quiet ? 99 : 9);
      const std::int16_t y = where == 0             ? between(height - 12, height - 1)
                             : where == 1 && !quiet ? between(-20, height + 20)
                             : quiet                ? between(20, height - 40)
                                                    : between(1, height - 20);
      Put(slot, {.x = quiet ? between(10, width - 10) : between(-5, width + 5),
                 .y = y,
                 .bodyColour = between(2, 15),
                 .sight = quiet ? std::int16_t{0} : between(0, 12),
                 .satiety = quiet ? between(21, 300) : between(-5, 300),
                 .age = quiet ? between(500, 2000) : between(-2, 400)});
      Creatures().FoodX[slot] = between(0, width);
      Creatures().FoodY[slot] = between(0, height);
      Creatures().FoodTargeted[slot] = static_cast<std::uint8_t>(between(0, 1));
    }
    Creatures().ZotlingCount = between(1, quiet ? MaxZotlings - 1 : MaxZotlings);
    Creatures().WatchedZotling = Watched(draw, quiet);
    Creatures().TickDelay = between(0, 9);
    Platform().RandSeed = static_cast<std::uint32_t>(draw());
    RebuildOccupancy();
  }

  // Passes with the world disturbed between them as a player and the food growth do:
  // pixels drawn into the bar, the speed and the watched Zotling changed, text placed
  // from its centre for a while, the mode opened again.
  static World Run(const Case& c, bool straightforward) {
    UseStraightforwardDrawing(straightforward);
    OpenMode(VGAHi);
    Creatures().NumberText.clear();
    std::mt19937 draw(c.seed);
    FillWorld(draw, c.quiet);
    for (int pass = 0; pass < 12; ++pass) {
      const int row = GetMaxY() - 10;
      for (int k = 0; k < 6; ++k) {
        PutPixel(static_cast<int>(draw() % 250), row + static_cast<int>(draw() % 8),
                 static_cast<int>(draw() % 16));
      }
      switch (pass % 6) {
        case 2:
          Creatures().TickDelay = static_cast<std::int16_t>(draw() % 10);
          Creatures().WatchedZotling = Watched(draw, c.quiet);
          break;
        case 3: SetTextJustify(CenterText, CenterText); break;
        case 4: SetTextJustify(LeftText, TopText); break;
        case 5:
          if (pass == 5) {
            OpenMode(VGALo);
            FillWorld(draw, c.quiet);
          }
          break;
      }
      Tick();
    }
    return Capture();
  }
};

TEST_P(DrawingEquivalenceTest, DrawingOnlyWhatChangesGivesTheSamePasses) {
  const World fast = Run(GetParam(), false);
  const World reference = Run(GetParam(), true);
  EXPECT_EQ(fast.seed, reference.seed);
  EXPECT_EQ(fast.numberText, reference.numberText);
  EXPECT_TRUE(fast.fields == reference.fields);
  EXPECT_TRUE(fast.view == reference.view);
  EXPECT_TRUE(fast.pixels == reference.pixels);
}

// The bar's own steps as a pass makes them, a clearing, pixels plotted, a drawing, with
// everything else that can meet the bar between drawings: pixels drawn in and around it,
// the numbers changed or kept, text placed from elsewhere than its top left corner, the
// last number shown replaced as a loaded state replaces it.
TEST_F(DrawingEquivalenceTest, TheBarAnswersEverythingDrawnAroundIt) {
  auto run = [](bool straightforward) {
    UseStraightforwardDrawing(straightforward);
    OpenMode(VGAMed);
    Live({{.satiety = 40, .age = 900}, {.satiety = 7, .age = 12}});
    Creatures().TickDelay = 0;
    Creatures().NumberText.clear();
    std::mt19937 draw(99);
    const int row = GetMaxY() - 10;
    std::vector<std::vector<std::uint8_t>> shown;
    auto pixelNear = [&] {
      PutPixel(static_cast<int>(draw() % 260), row - 8 + static_cast<int>(draw() % 16),
               static_cast<int>(draw() % 3 == 0 ? 0 : draw() % 16));
    };
    for (int step = 0; step < 400; ++step) {
      const unsigned what = draw() % 16;
      if (what == 0) pixelNear();
      if (what == 1) Creatures().Age[1] = static_cast<std::int16_t>(Creatures().Age[1] - 1);
      if (what == 2) Creatures().WatchedZotling = static_cast<std::int16_t>(draw() % 3);
      if (what == 3) Creatures().TickDelay = static_cast<std::int16_t>(draw() % 10);
      if (what == 4) SetTextJustify(static_cast<int>(draw() % 3), static_cast<int>(draw() % 3));
      if (what == 5) SetTextJustify(LeftText, TopText);
      if (what == 6) Creatures().NumberText = "7";
      ClearStatusFields();
      if (draw() % 4 == 0) pixelNear();
      DrawStatusFields();
      shown.push_back(Graphics().pixels);
      shown.back().insert(shown.back().end(), Creatures().NumberText.begin(),
                          Creatures().NumberText.end());
      shown.back().push_back(static_cast<std::uint8_t>(CurrentGraphicsSettings().colour));
    }
    return shown;
  };
  const auto fast = run(false);
  const auto reference = run(true);
  for (std::size_t step = 0; step < fast.size(); ++step) {
    ASSERT_TRUE(fast[step] == reference[step]) << "after step " << step;
  }
}

// A slot beyond the live count can stand in the bar's rows, and its plot then reads a
// number field: what it remembers is the 0 the clearing left there, also when the bar shows
// the numbers it showed at the update before. The first update takes out all three: slot 1
// off the left edge, slot 3 moved into it from the bar, slot 2 moved in of old age; the
// second draws the bar with nobody alive; the third plots slot 3 on a digit's pixel.
TEST_F(DrawingEquivalenceTest, APlotOnANumberFieldRemembersItCleared) {
  struct Case {
    const char* field;
    int x;
    unsigned char firstCharacter;  // of the number the field shows
  };
  const Case cases[] = {{"population", 10, '0'},
                        {"speed", 50, '8'},
                        {"watched", 75, '1'},
                        {"age", 110, '7'},
                        {"satiety", 155, '6'}};
  for (const Case& c : cases) {
    int column = 0, row = 0;  // the glyph's first pixel that is set
    while ((kFont8x8[c.firstCharacter][row] & (0x80 >> column)) == 0) {
      column = (column + 1) % 8;
      row += column == 0 ? 1 : 0;
    }
    for (const bool straightforward : {false, true}) {
      UseStraightforwardDrawing(straightforward);
      OpenMode(VGAHi);
      const auto x = static_cast<std::int16_t>(c.x + column);
      const auto y = static_cast<std::int16_t>(GetMaxY() - 10 + row);
      Live({{.x = -5, .age = 1000}, {.age = 1}, {.x = x, .y = y, .age = 1000}});
      Put(10, {.satiety = 66, .age = 777});
      Creatures().WatchedZotling = 10;
      Creatures().TickDelay = 8;
      Tick();
      EXPECT_EQ(Creatures().ZotlingCount, 0);
      EXPECT_EQ(Creatures().GroundColour[3], 0)
          << c.field << (straightforward ? ", drawn in full" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RandomTables, DrawingEquivalenceTest,
                         ::testing::Values(Case{1, false}, Case{2, false}, Case{3, true},
                                           Case{4, true}, Case{5, true}, Case{6, true}));

}  // namespace
}  // namespace zot::testing
