/*
 * Checks text conversion between UTF-8 and the bytes of code page 852 in both directions,
 * including what stands in for input that has no byte there.
 */
#include <gtest/gtest.h>

#include "gfx/codepage852.h"

namespace zot {
namespace {

TEST(Codepage852Test, PolishLettersTakeTheirCodePageBytes) {
  EXPECT_EQ(Cp852("ąćęłńóśźż"), "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE");
  EXPECT_EQ(Cp852("ĄĆĘŁŃÓŚŹŻ"), "\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD");
  EXPECT_EQ(Cp852("█"), "\xDB");
}

TEST(Codepage852Test, DecodesToUtf8WithThePcGlyphsForControlCodes) {
  EXPECT_EQ(Cp852ToUtf8("\x01\x03\x05\x1a\x1d"), "☺♥♣→↔");
  // Encoding and then decoding gives back the same text.
  EXPECT_EQ(Cp852ToUtf8(Cp852("Wyjście, głodny")), "Wyjście, głodny");
}

TEST(Codepage852Test, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(Cp852("€x"), "?x");
  EXPECT_EQ(Cp852("\xFF"), "?");  // not UTF-8 at all
}

}  // namespace
}  // namespace zot
