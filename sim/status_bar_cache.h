#pragma once
// What the status bar keeps of its last drawing and of the last capture of the view, so that
// drawing the same again, or capturing the same square, can be skipped.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zot::status_bar_internal {

// Up to the end of the last symbol, at 235, and on to a whole number of 8-byte words.
constexpr int kBarColumns = 256;
static_assert(kBarColumns % 8 == 0);
constexpr int kBarRows = 8;

// What decides the bar's pixels besides the ones beneath it.
struct BarKey {
  int width, row, colours;
  std::array<long, 5> numbers;
  bool operator==(const BarKey&) const = default;
};

using BarRows = std::array<std::uint8_t, kBarColumns * kBarRows>;

struct ShownBar {
  bool valid = false;  // the bar's pixels and numbers as a clearing and drawing left them
  BarKey key{};
  std::string lastNumberText;
  BarRows pixels{};
  std::uint64_t drawings = 0;  // the library's count when the pixels were last seen on screen
};

// The last capture of the view: its square, the screen it read, the drawings in the square
// up to it and the image it gave. With the same square of the same screen, no drawing in
// it since and the image still as it was, a capture would copy the same bytes again.
struct ViewSquare {
  int x, y;
  int width, height, colours;  // of the screen
  bool operator==(const ViewSquare&) const = default;
};

struct ViewCapture {
  bool valid = false;
  ViewSquare square{};
  std::uint64_t drawings = 0;
  std::vector<std::uint8_t> image;
};

struct StatusBarCache {
  bool straightforwardDrawing = false;
  ShownBar shown;
  bool clearSkipped = false;
  bool clearedWhole = false;  // the last clearing drew with the bar's rows whole on the screen
  std::uint64_t drawingsAfterClear = 0;
  ViewCapture captured;
};

}  // namespace zot::status_bar_internal
