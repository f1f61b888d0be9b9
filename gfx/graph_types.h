#pragma once
// The graphics library's numbers and the types it keeps: the screen of the open mode and the
// settings beside it.
#include <cstdint>
#include <string>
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

struct TextSettingsType {
  int font = 0;
  int direction = 0;
  int charSize = 1;
  int horiz = LeftText;
  int vert = TopText;
};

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

constexpr int kWatchedAreas = 2;

}  // namespace zot
