#include "gfx/console.h"

#include "gfx/devices.h"
#include "gfx/platform_world.h"

namespace zot {

const std::uint8_t kTextColours[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

namespace {
void LineFeed() {
  PlatformWorld& world = Platform();
  if (world.Console.row < kTextRows) {
    ++world.Console.row;
    return;
  }
  for (int r = 1; r < kTextRows; ++r) {
    world.Console.cells[r - 1] = world.Console.cells[r];
  }
  for (TextCell& cell : world.Console.cells[kTextRows - 1]) {
    cell = TextCell{' ', world.Console.attr};
  }
}

void PutChar(std::uint8_t ch) {
  PlatformWorld& world = Platform();
  switch (ch) {
    case 7:  // bell: no sound here
      return;
    case 8:
      if (world.Console.column > 1) {
        --world.Console.column;
      }
      return;
    case 10: LineFeed(); return;
    case 13: world.Console.column = 1; return;
    default: break;
  }
  world.Console.cells[world.Console.row - 1][world.Console.column - 1] =
      TextCell{ch, world.Console.attr};
  if (++world.Console.column > kTextColumns) {
    world.Console.column = 1;
    LineFeed();
  }
}
}  // namespace

void ResetConsole() { Platform().Console = TextScreen{}; }

void ClrScr() {
  PlatformWorld& world = Platform();
  const std::uint8_t blank = world.Console.attr;
  for (auto& row : world.Console.cells) {
    for (TextCell& cell : row) {
      cell = TextCell{' ', blank};
    }
  }
  world.Console.column = 1;
  world.Console.row = 1;
  MarkScreenChanged();
}

void TextColor(int colour) {
  PlatformWorld& world = Platform();
  world.Console.attr = static_cast<std::uint8_t>((world.Console.attr & 0x70) | (colour & 0x8F));
}

void GotoXY(int column, int row) {
  PlatformWorld& world = Platform();
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) {
    return;
  }
  world.Console.column = column;
  world.Console.row = row;
}

void Write(std::string_view text) {
  for (char ch : text) {
    PutChar(static_cast<std::uint8_t>(ch));
  }
  MarkScreenChanged();
}

void Write(char ch) { Write(std::string_view(&ch, 1)); }

void WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

}  // namespace zot
