// Drawing on the open graphics mode: pixels, lines, ellipses, text, images and palette.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/devices.h"
#include "gfx/fonts.h"
#include "gfx/graph_state.h"

namespace zot {

using graph_internal::ColourMask;
using graph_internal::MaxColour;
using graph_internal::Plot;
using graph_internal::RequireOpenMode;

namespace graph_internal {
void HorizontalSpan(int x1, int x2, int y, int colour) {
  GraphicsScreen& s = Platform().graph.screen;
  if (y < 0 || y >= s.height) {
    return;
  }
  x1 = std::max(x1, 0);
  x2 = std::min(x2, s.width - 1);
  if (x1 > x2) {
    return;
  }
  std::memset(&s.pixels[static_cast<std::size_t>(y) * s.width + x1], colour & ColourMask(),
              static_cast<std::size_t>(x2 - x1 + 1));
}
}  // namespace graph_internal

namespace {

// Indexed by line style from SolidLn to DashedLn; UserBitLn has no entry, as its pattern comes
// from the caller.
constexpr std::uint16_t kLinePatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// For each glyph row (bit 7 the left column), a mask of the bytes it sets in eight
// pixels laid out from left to right in memory.
constexpr auto kGlyphRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int col = 0; col < 8; ++col) {
      if (bits & (0x80 >> col)) {
        // Column 0 goes to the lowest byte, which is first in memory on a little-endian processor:
        // row bits 0xC0 give the mask 0xFFFF, the two leftmost pixels.
        masks[static_cast<std::size_t>(bits)] |= std::uint64_t{0xFF} << (8 * col);
      }
    }
  }
  return masks;
}();
// Width less one and height less one, two bytes each, low byte first.
constexpr int kImageHeaderBytes = 4;

// One pixel-wide Bresenham line, both ends included; the pattern's bits, highest first,
// say which of the line's pixels are drawn.
void PatternLine(int x1, int y1, int x2, int y2, int ox, int oy) {
  PlatformWorld& world = Platform();
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx - dy;
  int x = x1;
  int y = y1;
  for (unsigned step = 0;; ++step) {
    if (world.graph.linePattern & (0x8000u >> (step & 15))) {
      Plot(x + ox, y + oy, world.graph.colour);
    }
    if (x == x2 && y == y2) {
      break;
    }
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// The points of an ellipse outline, by the midpoint method, one quadrant mirrored four ways.
template <typename Visit>
void EllipseOutline(int xr, int yr, Visit visit) {
  // Points on an axis are visited more than once, so a visitor must give the same result when a
  // point repeats.
  auto four = [&](int x, int y) {
    visit(x, y);
    visit(-x, y);
    visit(x, -y);
    visit(-x, -y);
  };
  // With a radius of zero the outline shrinks to a straight line, or to the centre point when both
  // are zero.
  if (xr <= 0 || yr <= 0) {
    for (int x = 0; x <= std::max(xr, 0); ++x) four(x, 0);
    for (int y = 0; y <= std::max(yr, 0); ++y) four(0, y);
    return;
  }
  // 64 bits are needed because the products grow with the fourth power of the radii: for 300 by
  // 300, 4 * a2 * b2 is 32,400,000,000.
  const long long a2 = static_cast<long long>(xr) * xr;
  const long long b2 = static_cast<long long>(yr) * yr;
  long long x = 0;
  long long y = yr;
  // Decision values scaled by 4 so that they stay whole numbers.
  long long d = 4 * b2 - 4 * a2 * yr + a2;
  // The flatter part of the curve, where x moves at every step and y only when the midpoint is not
  // inside the ellipse. For radii 2 and 2 it visits (0,2) and (1,2), then stops at (2,1).
  while (b2 * x < a2 * y) {
    four(static_cast<int>(x), static_cast<int>(y));
    if (d < 0) {
      d += 4 * b2 * (2 * x + 3);
    } else {
      d += 4 * b2 * (2 * x + 3) - 8 * a2 * (y - 1);
      --y;
    }
    ++x;
  }
  // The steeper part steps y instead, so the decision value is worked out afresh for the point
  // reached. Going on from (2,1), radii 2 and 2 give (2,1) and (2,0). Since y falls by one each
  // time down to 0, no row is left without a point.
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    four(static_cast<int>(x), static_cast<int>(y));
    if (d > 0) {
      d += 4 * a2 * (3 - 2 * y);
    } else {
      d += 8 * b2 * (x + 1) + 4 * a2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
}

int RowBytes(int width) { return Platform().graph.screen.colours == 256 ? width : (width + 1) / 2; }

}  // namespace

void ClearDevice() {
  PlatformWorld& world = Platform();
  RequireOpenMode();
  std::fill(world.graph.screen.pixels.begin(), world.graph.screen.pixels.end(), 0);
  graph_internal::Drawn();
}

std::int16_t GetMaxX() {
  RequireOpenMode();
  return static_cast<std::int16_t>(Platform().graph.screen.width - 1);
}

std::int16_t GetMaxY() {
  RequireOpenMode();
  return static_cast<std::int16_t>(Platform().graph.screen.height - 1);
}

void SetColor(int colour) {
  RequireOpenMode();
  Platform().graph.colour = colour & 0xFF;
}

void SetLineStyle(int style, unsigned pattern, int thickness) {
  PlatformWorld& world = Platform();
  RequireOpenMode();
  if (style < SolidLn || style > UserBitLn) {
    world.graph.result = -11;
    return;
  }
  world.graph.lineStyle = style;
  world.graph.linePattern =
      style == UserBitLn ? static_cast<std::uint16_t>(pattern) : kLinePatterns[style];
  world.graph.lineThickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void Line(int x1, int y1, int x2, int y2) {
  RequireOpenMode();
  if (Platform().graph.lineThickness == ThickWidth) {
    const bool mostlyHorizontal = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int offset = -1; offset <= 1; ++offset) {
      PatternLine(x1, y1, x2, y2, mostlyHorizontal ? 0 : offset, mostlyHorizontal ? offset : 0);
    }
  } else {
    PatternLine(x1, y1, x2, y2, 0, 0);
  }
  graph_internal::Drawn();
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  RequireOpenMode();
  xRadius = std::abs(xRadius);
  yRadius = std::abs(yRadius);
  std::vector<int> halfWidth(static_cast<std::size_t>(2 * yRadius + 1), -1);
  EllipseOutline(xRadius, yRadius, [&](int px, int py) {
    int& w = halfWidth[static_cast<std::size_t>(py + yRadius)];
    w = std::max(w, std::abs(px));
  });
  for (int row = -yRadius; row <= yRadius; ++row) {
    const int w = halfWidth[static_cast<std::size_t>(row + yRadius)];
    if (w >= 0) {
      graph_internal::HorizontalSpan(x - w, x + w, y + row, MaxColour());
    }
  }
  EllipseOutline(xRadius, yRadius,
                 [&](int px, int py) { Plot(x + px, y + py, Platform().graph.colour); });
  graph_internal::Drawn();
}

void SetRGBPalette(int entry, int red, int green, int blue) {
  RequireOpenMode();
  std::uint8_t* rgb = Platform().graph.screen.palette[entry & ColourMask()];
  rgb[0] = static_cast<std::uint8_t>(red & 63);
  rgb[1] = static_cast<std::uint8_t>(green & 63);
  rgb[2] = static_cast<std::uint8_t>(blue & 63);
  graph_internal::Drawn();
}

void PutPixel(int x, int y, int colour) {
  PlatformWorld& world = Platform();
  RequireOpenMode(world);
  Plot(world, x, y, colour);
  graph_internal::DrawnAt(world, x, y);
}

int TextWidth(std::string_view text) {
  RequireOpenMode();
  return 8 * Platform().graph.text.charSize * static_cast<int>(text.size());
}

void GetTextSettings(TextSettingsType& settings) {
  RequireOpenMode();
  settings = Platform().graph.text;
}

void SetTextJustify(int horiz, int vert) {
  PlatformWorld& world = Platform();
  RequireOpenMode();
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
    world.graph.result = -11;
    return;
  }
  world.graph.text.horiz = horiz;
  world.graph.text.vert = vert;
}

void OutTextXY(int x, int y, std::string_view text) {
  PlatformWorld& world = Platform();
  RequireOpenMode();
  const int width = 8 * static_cast<int>(text.size());
  if (world.graph.text.horiz == CenterText) {
    x -= width / 2;
  } else if (world.graph.text.horiz == RightText) {
    x -= width;
  }
  if (world.graph.text.vert == 1) {
    y -= 4;
  } else if (world.graph.text.vert == BottomText) {
    y -= 7;
  }
  GraphicsScreen& s = world.graph.screen;
  const std::uint64_t colour =
      0x0101010101010101ull * static_cast<std::uint8_t>(world.graph.colour & ColourMask());
  constexpr std::uint8_t kFullBlock = 219;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const int left = x + 8 * static_cast<int>(k);
    if (left >= s.width || left + 8 <= 0 || y >= s.height || y + 8 <= 0) {
      continue;
    }
    const auto ch = static_cast<std::uint8_t>(text[k]);
    const std::uint8_t* glyph = kFont8x8[ch];
    const bool whole = left >= 0 && left + 8 <= s.width && y >= 0 && y + 8 <= s.height;
    if (ch == kFullBlock && whole) {
      // A run of full blocks, as the status bar clears its fields with, fills a rectangle.
      std::size_t run = 1;
      while (k + run < text.size() && static_cast<std::uint8_t>(text[k + run]) == kFullBlock &&
             left + 8 * static_cast<int>(run + 1) <= s.width) {
        ++run;
      }
      for (int row = 0; row < 8; ++row) {
        std::memset(&s.pixels[static_cast<std::size_t>(y + row) * s.width + left],
                    static_cast<int>(colour & 0xFF), 8 * run);
      }
      k += run - 1;
      continue;
    }
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = glyph[row];
      if (bits == 0) {
        continue;
      }
      if (whole) {
        // The row's eight pixels at once: the glyph's set bits take the colour.
        std::uint8_t* at = &s.pixels[static_cast<std::size_t>(y + row) * s.width + left];
        std::uint64_t pixels;
        std::memcpy(&pixels, at, 8);
        const std::uint64_t mask = kGlyphRowMasks[bits];
        pixels = (pixels & ~mask) | (colour & mask);
        std::memcpy(at, &pixels, 8);
      } else {
        for (int col = 0; col < 8; ++col) {
          if (bits & (0x80 >> col)) {
            Plot(left + col, y + row, world.graph.colour);
          }
        }
      }
    }
  }
  graph_internal::Drawn();
}

// The bytes that a buffer for GetImage must hold. A 10 by 10 image in 16 colours takes 4 + 5 * 10
// = 54; corners in reverse order count as an empty rectangle and give the header alone.
std::size_t ImageSize(int x1, int y1, int x2, int y2) {
  RequireOpenMode();
  const int width = std::max(x2 - x1 + 1, 0);
  const int height = std::max(y2 - y1 + 1, 0);
  return kImageHeaderBytes + static_cast<std::size_t>(RowBytes(width)) * height;
}

void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  RequireOpenMode();
  const int width = std::max(x2 - x1 + 1, 0);
  const int height = std::max(y2 - y1 + 1, 0);
  auto* out = static_cast<std::uint8_t*>(buffer);
  out[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  out[1] = static_cast<std::uint8_t>(((width - 1) >> 8) & 0xFF);
  out[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  out[3] = static_cast<std::uint8_t>(((height - 1) >> 8) & 0xFF);
  std::uint8_t* data = out + kImageHeaderBytes;
  const int rowBytes = RowBytes(width);
  const GraphicsScreen& s = Platform().graph.screen;
  const bool packed = s.colours != 256;
  // The columns of the rectangle that lie on the screen; the others hold 0.
  const int first = std::max(x1, 0);
  const int last = std::min(x2, s.width - 1);
  for (int row = 0; row < height; ++row) {
    std::uint8_t* line = data + static_cast<std::size_t>(row) * rowBytes;
    std::memset(line, 0, static_cast<std::size_t>(rowBytes));
    const int y = y1 + row;
    if (y < 0 || y >= s.height || first > last) {
      continue;
    }
    const std::uint8_t* source = &s.pixels[static_cast<std::size_t>(y) * s.width];
    if (!packed) {
      std::memcpy(line + (first - x1), source + first, static_cast<std::size_t>(last - first + 1));
      continue;
    }
    for (int x = first; x <= last; ++x) {
      const int col = x - x1;
      line[col / 2] |= static_cast<std::uint8_t>(col % 2 == 0 ? source[x] << 4 : source[x]);
    }
  }
}

void PutImage(int x, int y, const void* buffer, int op) {
  PlatformWorld& world = Platform();
  RequireOpenMode();
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  const int width = (in[0] | (in[1] << 8)) + 1;
  const int height = (in[2] | (in[3] << 8)) + 1;
  const std::uint8_t* data = in + kImageHeaderBytes;
  const int rowBytes = RowBytes(width);
  const bool packed = world.graph.screen.colours != 256;
  GraphicsScreen& s = world.graph.screen;
  for (int row = 0; row < height; ++row) {
    const int py = y + row;
    if (py < 0 || py >= s.height) {
      continue;
    }
    const std::uint8_t* line = data + static_cast<std::size_t>(row) * rowBytes;
    for (int col = 0; col < width; ++col) {
      const int px = x + col;
      if (px < 0 || px >= s.width) {
        continue;
      }
      const int c = packed ? (col % 2 == 0 ? line[col / 2] >> 4 : line[col / 2] & 0x0F) : line[col];
      std::uint8_t& pixel = s.pixels[static_cast<std::size_t>(py) * s.width + px];
      switch (op) {
        case 1: pixel = static_cast<std::uint8_t>((pixel ^ c) & ColourMask()); break;
        case 2: pixel = static_cast<std::uint8_t>((pixel | c) & ColourMask()); break;
        case 3: pixel = static_cast<std::uint8_t>(pixel & c); break;
        case 4: pixel = static_cast<std::uint8_t>(~c & ColourMask()); break;
        default: pixel = static_cast<std::uint8_t>(c); break;
      }
    }
  }
  graph_internal::Drawn();
}

}  // namespace zot
