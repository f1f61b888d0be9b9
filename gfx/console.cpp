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
  if (Platform().Console.row < kTextRows) {
    ++Platform().Console.row;
    return;
  }
  for (int r = 1; r < kTextRows; ++r) {
    Platform().Console.cells[r - 1] = Platform().Console.cells[r];
  }
  for (TextCell& cell : Platform().Console.cells[kTextRows - 1]) {
    cell = TextCell{' ', Platform().Console.attr};
  }
}

void PutChar(std::uint8_t ch) {
  switch (ch) {
    case 7:  // bell: no sound here
      return;
    case 8:
      if (Platform().Console.column > 1) {
        --Platform().Console.column;
      }
      return;
    case 10: LineFeed(); return;
    case 13: Platform().Console.column = 1; return;
    default: break;
  }
  Platform().Console.cells[Platform().Console.row - 1][Platform().Console.column - 1] =
      TextCell{ch, Platform().Console.attr};
  if (++Platform().Console.column > kTextColumns) {
    Platform().Console.column = 1;
    LineFeed();
  }
}
}  // namespace

void ResetConsole() { Platform().Console = TextScreen{}; }

void ClrScr() {
  const std::uint8_t blank = Platform().Console.attr;
  for (auto& row : Platform().Console.cells) {
    for (TextCell& cell : row) {
      cell = TextCell{' ', blank};
    }
  }
  Platform().Console.column = 1;
  Platform().Console.row = 1;
  MarkScreenChanged();
}

void TextColor(int colour) {
  Platform().Console.attr =
      static_cast<std::uint8_t>((Platform().Console.attr & 0x70) | (colour & 0x8F));
}

void GotoXY(int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) {
    return;
  }
  Platform().Console.column = column;
  Platform().Console.row = row;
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
