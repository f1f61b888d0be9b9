#pragma once
// The text console: an 80 x 25 screen of code page 852 bytes with colour attributes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zot {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

struct TextCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // background in the high nibble, foreground in the low one
};

struct TextScreen {
  std::array<std::array<TextCell, kTextColumns>, kTextRows> cells{};
  int column = 1;  // cursor, 1-based
  int row = 1;
  std::uint8_t attr = 0x07;  // light grey on black
};

// Back to a blank screen, light grey on black, cursor at the top left.
void ResetConsole();

void ClrScr();
void TextColor(int colour);
void GotoXY(int column, int row);
void Write(std::string_view text);
void Write(char ch);
void WriteLn(std::string_view text = {});

// The 16 colours of the text screen as 8-bit red, green and blue.
extern const std::uint8_t kTextColours[16][3];

}  // namespace zot
