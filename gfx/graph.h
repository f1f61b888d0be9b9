#pragma once
// The BGI-style graphics library over an in-memory indexed framebuffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/driver_file.h"
#include "gfx/graph_types.h"
#include "gfx/platform_world.h"

namespace zot {

std::int16_t InstallUserDriver(std::string_view name, DetectRoutine detect);
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view path);
std::int16_t GraphResult();
std::string GraphErrorMsg(int code);
void CloseGraph();

void ClearDevice();
std::int16_t GetMaxX();
std::int16_t GetMaxY();
void SetColor(int colour);
void SetLineStyle(int style, unsigned pattern, int thickness);
void Line(int x1, int y1, int x2, int y2);
void FillEllipse(int x, int y, int xRadius, int yRadius);
void SetRGBPalette(int entry, int red, int green, int blue);
void PutPixel(int x, int y, int colour);
// The colour at x, y; 0 off the screen. Inline: the senses read a pixel for every probe.
inline std::uint8_t GetPixel(int x, int y);

void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
void GetTextSettings(TextSettingsType& settings);
void SetTextJustify(int horiz, int vert);

std::size_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
void PutImage(int x, int y, const void* buffer, int op);

const GraphicsScreen& Graphics();

namespace graph_internal {
[[noreturn]] void ModeNotOpen();  // the library's error for drawing without a mode
}  // namespace graph_internal

inline std::uint8_t GetPixel(int x, int y) {
  const GraphicsScreen& s = Platform().graph.screen;
  if (!s.open) graph_internal::ModeNotOpen();
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
    return 0;
  }
  return s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                  static_cast<std::size_t>(x)];
}

GraphicsSettings CurrentGraphicsSettings();
// Puts a kept screen and its settings back. The registered drivers come back by name,
// without their detect routines, which registering them again sets.
void RestoreGraphics(const GraphicsScreen& screen, const GraphicsSettings& settings);

// This world's driver files built into the program (gfx/driver_file.h), which InitGraph takes
// before the files on disk; null: none.
void UseBuiltInDriverFiles(BuiltInDriverFiles files);

// Forgets the open mode and every registered driver: a fresh library, for tests.
void ResetGraphics();

// Beyond the library: areas of the screen (edges included) to watch, each with a count of
// the drawings since the start that may have changed a pixel in it. A single pixel counts
// only inside an area, every other drawing wherever it draws; pixels written other than
// through the library are not counted. For callers that keep what they drew or read there.
void WatchScreenArea(int area, int left, int top, int right, int bottom);
std::uint64_t DrawingsInWatchedArea(int area);

}  // namespace zot
