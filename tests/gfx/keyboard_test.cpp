/*
 * Types keys into the buffer, then reads them back through KeyPressed and ReadKey to check their
 * order, the limit on waiting keys and the end of the program when none can come.
 */
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {
namespace {

using KeyboardTest = PlatformTest;

TEST_F(KeyboardTest, ExtendedKeyGivesZeroThenItsScanCode) {
  TypeKey({true, 77});
  TypeKey({false, 'M'});
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the held-back scan code counts as waiting
  EXPECT_EQ(ReadKey(), 77);
  EXPECT_EQ(ReadKey(), 'M');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, KeysBeyondTheBuffersRoomAreDropped) {
  for (int i = 0; i < 20; ++i) TypeKey({false, static_cast<std::uint8_t>('a' + i)});
  std::string read;
  while (KeyPressed()) read.push_back(static_cast<char>(ReadKey()));
  // Of twenty keys, a to t, the first fifteen stay and the later ones are lost.
  EXPECT_EQ(read, std::string("abcdefghijklmno"));
  EXPECT_EQ(read.size(), kKeyBufferRoom);
}

TEST_F(KeyboardTest, ReadKeyWithNoKeyToComeEndsTheProgram) {
  EXPECT_EQ(ExitCodeOf([] { ReadKey(); }), 0);
}

}  // namespace
}  // namespace zot::testing
