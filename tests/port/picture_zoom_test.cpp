#include "port/displays/picture_zoom.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "port/displays/inspector_panel.h"

namespace zot::testing {
namespace {

struct Mode {
  int width;
  int height;
};
constexpr Mode kLow{320, 200};
constexpr Mode kHigh{640, 480};

WindowSettings Settings(bool squarePixels, bool integerScale) {
  WindowSettings settings;
  settings.squarePixels = squarePixels;
  settings.integerScale = integerScale;
  return settings;
}

// A point of the window's logical pixels to the world's pixel under it, through the layout
// of each setting, with and without the timeline and the inspector's panel, and zoomed.
TEST(PictureZoomTest, APointOfTheWindowFallsOnTheWorldsPixelUnderItAtEveryScaleAndSetting) {
  struct Case {
    std::string name;
    Mode mode;
    bool squarePixels;
    bool timeline;
    bool panel;
    PictureZoom zoom;
    int x;
    int y;
    std::optional<WorldPixel> pixel;
  };
  const Case cases[] = {
      // 4:3: the low mode's pixels are 2 wide and 2.4 high.
      {"4:3 low, top left", kLow, false, false, false, {}, 0, 0, WorldPixel{0, 0}},
      {"4:3 low, a pixel's right edge", kLow, false, false, false, {}, 1, 2, WorldPixel{0, 0}},
      {"4:3 low, the next pixel", kLow, false, false, false, {}, 2, 3, WorldPixel{1, 1}},
      {"4:3 low, bottom right", kLow, false, false, false, {}, 639, 479, WorldPixel{319, 199}},
      {"4:3 low, outside", kLow, false, false, false, {}, 640, 10, std::nullopt},
      {"4:3 high, one to one", kHigh, false, false, false, {}, 300, 200, WorldPixel{300, 200}},
      // Square pixels: the screen's own size.
      {"square low", kLow, true, false, false, {}, 151, 112, WorldPixel{151, 112}},
      // With the timeline the picture is a whole number of times its size: 2 for 320 wide.
      {"square low, timeline", kLow, true, true, false, {}, 303, 225, WorldPixel{151, 112}},
      {"square low, on the timeline", kLow, true, true, false, {}, 100, 410, std::nullopt},
      {"4:3 low, timeline", kLow, false, true, false, {}, 303, 270, WorldPixel{151, 112}},
      // The panel beside the picture moves nothing of it.
      {"4:3 low, panel", kLow, false, false, true, {}, 303, 270, WorldPixel{151, 112}},
      {"4:3 low, on the panel", kLow, false, false, true, {}, 700, 100, std::nullopt},
      // Zoomed in: the part shown from its top left corner.
      {"4:3 low, zoom 2", kLow, false, false, false, {2, 100, 50}, 0, 0, WorldPixel{100, 50}},
      {"4:3 low, zoom 2, inside",
       kLow,
       false,
       false,
       false,
       {2, 100, 50},
       9,
       9,
       WorldPixel{102, 51}},
      {"4:3 high, zoom 3", kHigh, false, false, false, {3, 10, 20}, 639, 479, WorldPixel{222, 179}},
      // A corner too far in is kept inside the world.
      {"4:3 low, zoom 4 past the edge",
       kLow,
       false,
       false,
       false,
       {4, 500, 500},
       0,
       0,
       WorldPixel{240, 150}},
      {"square high, zoom 8, timeline",
       kHigh,
       true,
       true,
       false,
       {8, 0, 0},
       639,
       479,
       WorldPixel{79, 59}},
  };
  for (const Case& test : cases) {
    for (const bool integerScale : {false, true}) {  // the renderer's alone: logical pixels stay
      WindowLayout layout = LayOutWindow(Settings(test.squarePixels, integerScale), test.mode.width,
                                         test.mode.height, test.timeline);
      if (test.panel) AddInspectorPanel(layout);
      const Area part = ShownPart(test.zoom, test.mode.width, test.mode.height);
      EXPECT_EQ(WorldPixelAt(layout.picture, part, test.x, test.y), test.pixel) << test.name;
    }
  }
}

// Every pixel's middle, drawn where the ring goes, falls back on the same pixel.
TEST(PictureZoomTest, TheMiddleOfEveryWorldPixelShownFallsOnThatPixel) {
  for (const Mode mode : {kLow, kHigh}) {
    for (const bool square : {false, true}) {
      for (const PictureZoom zoom :
           {PictureZoom{}, PictureZoom{3, 17, 9}, PictureZoom{8, 300, 300}}) {
        const WindowLayout layout =
            LayOutWindow(Settings(square, false), mode.width, mode.height, false);
        const Area part = ShownPart(zoom, mode.width, mode.height);
        for (int y = part.y; y < part.y + part.h; ++y) {
          for (int x = part.x; x < part.x + part.w; ++x) {
            const WorldPixel point = PointOfWorldPixel(layout.picture, part, x, y);
            ASSERT_EQ(WorldPixelAt(layout.picture, part, point.x, point.y), (WorldPixel{x, y}))
                << mode.width << (square ? " square" : " 4:3") << " zoom " << zoom.zoom;
          }
        }
      }
    }
  }
}

TEST(PictureZoomTest, ZoomingInWholeStepsKeepsTheWorldsPixelUnderThePointerWithinTheEdges) {
  const Area picture{0, 0, 640, 480};
  struct Case {
    std::string name;
    PictureZoom from;
    int steps;
    int x;
    int y;
    PictureZoom zoomed;
  };
  const Case cases[] = {
      {"in around the middle", {}, 1, 320, 240, {2, 80, 50}},
      {"in around the top left", {}, 1, 0, 0, {2, 0, 0}},
      {"in around the bottom right", {}, 1, 639, 479, {2, 160, 100}},
      {"three steps at once", {}, 3, 320, 240, {4, 120, 75}},
      {"no farther than the most", {7, 0, 0}, 5, 0, 0, {8, 0, 0}},
      {"out to the whole", {2, 80, 50}, -1, 320, 240, {1, 0, 0}},
      {"out past the whole", {2, 80, 50}, -4, 320, 240, {1, 0, 0}},
      {"out, one step", {4, 120, 75}, -1, 320, 240, {3, 107, 67}},
  };
  for (const Case& test : cases) {
    const PictureZoom zoomed =
        ZoomAround(test.from, test.steps, picture, kLow.width, kLow.height, test.x, test.y);
    EXPECT_EQ(zoomed, test.zoomed)
        << test.name << ": " << zoomed.zoom << " " << zoomed.left << " " << zoomed.top;
    // The pixel under the pointer stays under it, but for a pixel's rounding.
    const auto before =
        WorldPixelAt(picture, ShownPart(test.from, kLow.width, kLow.height), test.x, test.y);
    const auto after =
        WorldPixelAt(picture, ShownPart(zoomed, kLow.width, kLow.height), test.x, test.y);
    ASSERT_TRUE(before && after);
    EXPECT_LE(std::abs(before->x - after->x), 1) << test.name;
    EXPECT_LE(std::abs(before->y - after->y), 1) << test.name;
  }
}

TEST(PictureZoomTest, ADragMovesTheWorldWithThePointerWithinItsEdges) {
  const Area picture{0, 0, 640, 480};
  struct Case {
    std::string name;
    PictureZoom from;
    int dx;
    int dy;
    PictureZoom panned;
  };
  const Case cases[] = {
      {"right and down: the world follows", {2, 80, 50}, 40, 48, {2, 70, 40}},
      {"left and up", {2, 80, 50}, -40, -48, {2, 90, 60}},
      {"past the left edge", {2, 80, 50}, 400, 0, {2, 0, 50}},
      {"past the right edge", {2, 80, 50}, -4000, 0, {2, 160, 50}},
      {"the whole picture stays", {}, 100, 100, {1, 0, 0}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(PannedBy(test.from, picture, kLow.width, kLow.height, test.dx, test.dy), test.panned)
        << test.name;
  }
}

}  // namespace
}  // namespace zot::testing
