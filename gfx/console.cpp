/*
 * Keeps the text screen in the global Console and writes to it as a terminal would. Write hands
 * each byte to PutChar, which stores a cell or moves the cursor, and LineFeed scrolls once the
 * last row is reached. The code here keeps the cursor within the screen, counted from 1, because
 * PutChar indexes the cells with it unchecked.
 */
#include "gfx/console.h"

#include "gfx/devices.h"

namespace zot {

TextScreen Console;

const std::uint8_t kTextColours[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

namespace {
void LineFeed() {
  if (Console.row < kTextRows) {
    ++Console.row;
    return;
  }
  for (int r = 1; r < kTextRows; ++r) {
    Console.cells[r - 1] = Console.cells[r];
  }
  for (TextCell& cell : Console.cells[kTextRows - 1]) {
    cell = TextCell{' ', Console.attr};
  }
}

void PutChar(std::uint8_t ch) {
  switch (ch) {
    case 7:  // bell: no sound here
      return;
    case 8:
      if (Console.column > 1) {
        --Console.column;
      }
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      Console.column = 1;
      return;
    default:
      break;
  }
  Console.cells[Console.row - 1][Console.column - 1] = TextCell{ch, Console.attr};
  // The wrap comes at once after column 80, so a character in the bottom right cell scrolls the
  // screen.
  if (++Console.column > kTextColumns) {
    Console.column = 1;
    LineFeed();
  }
}
}  // namespace

void ResetConsole() { Console = TextScreen{}; }

void ClrScr() {
  const std::uint8_t blank = Console.attr;
  for (auto& row : Console.cells) {
    for (TextCell& cell : row) {
      cell = TextCell{' ', blank};
    }
  }
  Console.column = 1;
  Console.row = 1;
  MarkScreenChanged();
}

void TextColor(int colour) {
  // Keeps background bits 4 to 6 and takes bit 7 from colour: attribute 0x17 with colour 14
  // becomes 0x1E.
  Console.attr = static_cast<std::uint8_t>((Console.attr & 0x70) | (colour & 0x8F));
}

void GotoXY(int column, int row) {
  // A position off the screen leaves the cursor where it was.
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) {
    return;
  }
  Console.column = column;
  Console.row = row;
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
