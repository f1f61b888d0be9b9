#include "gfx/platform_world.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {
namespace {

using RuntimeTest = PlatformTest;

TEST_F(RuntimeTest, GeneratorGivesTheFirstValuesOfASeed) {
  SetFixedSeed(12345);
  Randomize();
  EXPECT_EQ(Platform().RandSeed, 12345u);
  struct Draw {
    int n;
    std::uint16_t value;
    std::uint32_t seedAfter;
  };
  const Draw draws[] = {{100, 38, 1655067934u},
                        {100, 28, 1242767767u},
                        {100, 7, 342459380u},
                        {65535, 36280, 2377737157u},
                        {1, 0, 2721613530u}};
  for (const Draw& d : draws) {
    EXPECT_EQ(Random(d.n), d.value);
    EXPECT_EQ(Platform().RandSeed, d.seedAfter);
  }
  SetFixedSeed(std::nullopt);
}

TEST_F(RuntimeTest, RandomOfZeroAdvancesAndGivesZero) {
  Platform().RandSeed = 0;
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Platform().RandSeed, 1u);
}

TEST_F(RuntimeTest, RangeIsTakenModulo65536) {
  Platform().RandSeed = 777;
  const std::uint16_t wide = Random(65536 + 10);
  Platform().RandSeed = 777;
  EXPECT_EQ(wide, Random(10));
  Platform().RandSeed = 777;
  const std::uint16_t negative = Random(-1);  // 65535
  Platform().RandSeed = 777;
  EXPECT_EQ(negative, Random(65535));
}

TEST_F(RuntimeTest, ClockSeedChangesWithTheTimeOfDay) {
  SetFixedSeed(std::nullopt);
  Platform().RandSeed = 0xFFFFFFFFu;
  Randomize();
  EXPECT_LT(Platform().RandSeed >> 24, 24u);  // the hour stands in the top byte
}

TEST_F(RuntimeTest, HeapBlockThatCannotBeHadEndsWith203) {
  SetHeapLimit(100);
  void* block = GetMem(60);
  ASSERT_NE(block, nullptr);
  // 60 of the 100 bytes are taken, so another 60 do not fit.
  EXPECT_EQ(ExitCodeOf([] { GetMem(60); }), 203);
  const std::string line = ConsoleRow(1);
  EXPECT_TRUE(line.starts_with("Runtime error 203 at ")) << line;
  // Only the length is compared here, so the digits of the address may differ.
  ASSERT_EQ(line.size(), std::string("Runtime error 203 at 0000:0000.").size());
  EXPECT_EQ(line[25], ':');
  EXPECT_EQ(line.back(), '.');
  FreeMem(block, 60);
  EXPECT_EQ(HeapInUse(), 0u);
}

TEST_F(RuntimeTest, NumberTextsAreSignedDecimalWithoutBlanks) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-80), "-80");
  EXPECT_EQ(IntToStr(1000), "1000");
  EXPECT_EQ(IntToStr(-32768), "-32768");
}

}  // namespace
}  // namespace zot::testing
