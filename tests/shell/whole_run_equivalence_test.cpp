// Whole seeded runs with the fast search and drawing and with the straightforward ones:
// the same runs.
#include "gfx/driver_file.h"
#include "gfx/platform_world.h"
#include "gfx/svga256_start.h"
#include "shell/main_loop.h"
#include "shell/state_dump.h"
#include "shell/world_setup.h"
#include "sim/creature_world.h"
#include "tests/gfx/temp_folder.h"
#include "tests/shell/keys_at_frames.h"
#include "tests/sim/sim_fixture.h"

namespace zot::testing {
namespace {

// Whole seeded runs in both modes give the same state and the same screen either way.
class WholeRunEquivalenceTest : public SimTest, public ::testing::WithParamInterface<int> {
 protected:
  struct Outcome {
    std::string dump;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> view;
    std::uint32_t seed;
    int highest;
  };

  Outcome Run(bool straightforward) {
    ResetGraphics();
    ResetKeyboard();
    ClearZotlingTable();
    UseStraightforwardPass(straightforward);
    if (GetParam() == 256) {
      Open256ColourMode();
    } else {
      OpenVga();
    }
    Platform().RandSeed = GetParam() == 256 ? 21 : 7;  // seeds whose worlds grow crowded
    SetUpWorld();
    constexpr Keystroke kLeft{true, 75}, kRight{true, 77};
    const KeysAtFrames keys({{300, {kRight}},
                             {500, {{false, 'K'}}},
                             {600, {kLeft, kLeft}},
                             {1000, {{false, 'M'}}},
                             {1001, {{false, '0'}}},
                             {1301, {kRight}}});
    int highest = 0;
    for (int frame = 0; frame < 2000; ++frame) {
      RunFrame();
      highest = std::max<int>(highest, Creatures().ZotlingCount);
    }
    nlohmann::ordered_json dump;
    DumpProgramState(dump);
    const auto* view = static_cast<const std::uint8_t*>(Creatures().ViewImage);
    return {dump.dump(),
            Graphics().pixels,
            {view, view + Creatures().ViewImageSize},
            Platform().RandSeed,
            highest};
  }

  void SetUp() override {
    SimTest::SetUp();
    // The driver file has to be in the data folder before Run opens the 256-colour mode; the
    // 16-colour runs do not open that mode.
    driveC.WriteFile("rux/SVGA256.BGI", EncodeDriverFile(DriverInfo{"SVGA256", {{320, 200, 256}}}));
    SetDataFolder(driveC.path());
  }
  void TearDown() override {
    // The switch outlives the test, and Run(true) leaves it on, so it is turned off here for the
    // tests that follow.
    UseStraightforwardPass(false);
    SimTest::TearDown();
  }
  TempFolder driveC;
};

TEST_P(WholeRunEquivalenceTest, FastAndStraightforwardGiveTheSameRun) {
  const Outcome fast = Run(false);
  const Outcome reference = Run(true);
  EXPECT_EQ(fast.seed, reference.seed);
  EXPECT_TRUE(fast.dump == reference.dump);
  EXPECT_TRUE(fast.pixels == reference.pixels);
  EXPECT_TRUE(fast.view == reference.view);
  // Guards the comparison itself: in a sparse world the two ways could agree without ever meeting
  // Zotlings that overlap.
  EXPECT_GT(fast.highest, 40) << "a world crowded enough to share pixels";
}

// The parameter is the number of colours, and it selects both the mode and the seed.
INSTANTIATE_TEST_SUITE_P(BothModes, WholeRunEquivalenceTest, ::testing::Values(256, 16));

}  // namespace
}  // namespace zot::testing
