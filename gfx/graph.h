#pragma once
// The BGI-style graphics library over an in-memory indexed framebuffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zot {

// GraphResult codes.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grNoLoadMem = -5;
constexpr int grInvalidMode = -10;

// Driver numbers: 0 asks InitGraph to autodetect; the hardware driver built into the
// program is VGA; drivers registered with InstallUserDriver get numbers from 10 on.
constexpr std::int16_t Detect = 0;
constexpr std::int16_t VGA = 9;
constexpr std::int16_t VGALo = 0;   // 640 x 200, 16 colours
constexpr std::int16_t VGAMed = 1;  // 640 x 350, 16 colours
constexpr std::int16_t VGAHi = 2;   // 640 x 480, 16 colours
constexpr std::int16_t FirstUserDriver = 10;

// Line styles and thicknesses.
constexpr int SolidLn = 0;
constexpr int DottedLn = 1;
constexpr int CenterLn = 2;
constexpr int DashedLn = 3;
constexpr int UserBitLn = 4;
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;

// Text justification.
constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;

constexpr int CopyPut = 0;

using DetectRoutine = std::int16_t (*)();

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

struct TextSettingsType {
  int font = 0;
  int direction = 0;
  int charSize = 1;
  int horiz = LeftText;
  int vert = TopText;
};
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
void GetTextSettings(TextSettingsType& settings);
void SetTextJustify(int horiz, int vert);

std::size_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
void PutImage(int x, int y, const void* buffer, int op);

// What the platform shows and writes out: the open mode, its pixels and palette.
struct GraphicsScreen {
  bool open = false;
  std::string driver;  // driver name of the open mode
  int mode = 0;
  int width = 0;
  int height = 0;
  int colours = 0;
  std::vector<std::uint8_t> pixels;   // width * height colour numbers, row by row
  std::uint8_t palette[256][3] = {};  // 0-63 levels
};
const GraphicsScreen& Graphics();

namespace graph_internal {
extern const GraphicsScreen& Screen;  // the library's own, as Graphics() gives it
[[noreturn]] void ModeNotOpen();      // the library's error for drawing without a mode
}  // namespace graph_internal

inline std::uint8_t GetPixel(int x, int y) {
  const GraphicsScreen& s = graph_internal::Screen;
  if (!s.open) graph_internal::ModeNotOpen();
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
    return 0;
  }
  return s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                  static_cast<std::size_t>(x)];
}

// The library's settings beside the screen, as it keeps them itself.
struct GraphicsLibrarySettings {
  int colour = 0;
  int lineStyle = SolidLn;
  std::uint16_t linePattern = 0xFFFF;
  int lineThickness = NormWidth;
  TextSettingsType text;
  int result = grOk;
  std::string driverFileName;  // the file of the last driver load, for the error texts
};
// The same with the registered drivers' names, to keep a run and carry it on later.
struct GraphicsSettings : GraphicsLibrarySettings {
  std::vector<std::string> userDrivers;  // registered, in the order of their numbers
};
GraphicsSettings CurrentGraphicsSettings();
// Puts a kept screen and its settings back. The registered drivers come back by name,
// without their detect routines, which registering them again sets.
void RestoreGraphics(const GraphicsScreen& screen, const GraphicsSettings& settings);

// Forgets the open mode and every registered driver: a fresh library, for tests.
void ResetGraphics();

// Beyond the library: areas of the screen (edges included) to watch, each with a count of
// the drawings since the start that may have changed a pixel in it. A single pixel counts
// only inside an area, every other drawing wherever it draws; pixels written other than
// through the library are not counted. For callers that keep what they drew or read there.
constexpr int kWatchedAreas = 2;
void WatchScreenArea(int area, int left, int top, int right, int bottom);
std::uint64_t DrawingsInWatchedArea(int area);

}  // namespace zot
