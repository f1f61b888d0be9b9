/*
 * Opens the 256-colour mode against driver files written into temporary folders, and checks the
 * mode, the exit code and the message on the console. GoodDriver supplies a valid file, which
 * tests place on drive C, place in the working directory, damage or leave out. Tests that go
 * through Open see a failure as exit code 1, while those that call InitGraph directly read the
 * outcome from the driver variable and GraphResult.
 */
#include "gfx/driver_file.h"
#include "gfx/svga256_start.h"
#include "tests/gfx/platform_fixture.h"
#include "tests/gfx/temp_folder.h"

namespace zot::testing {
namespace {

std::vector<std::uint8_t> GoodDriver() {
  return EncodeDriverFile(DriverInfo{"SVGA256", {{320, 200, 256}}});
}

class DriverLoadingTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    SetDataFolder(driveC.path());
  }
  // Opens the 256-colour mode and gives the exit code, -1 when it opened.
  int Open() { return ExitCodeOf([] { Open256ColourMode(); }); }

  TempFolder driveC;
  TempFolder work;
  // Declared after work, because its initialiser takes that folder's path and members are built in
  // the order of declaration.
  WorkingDirectory cwd{work.path()};
};

TEST_F(DriverLoadingTest, OpensFromTheDriverFolder) {
  driveC.WriteFile("rux/SVGA256.BGI", GoodDriver());
  ASSERT_EQ(Open(), -1);
  EXPECT_TRUE(Graphics().open);
  EXPECT_EQ(GetMaxX(), 319);
  EXPECT_EQ(GetMaxY(), 199);
  EXPECT_EQ(Graphics().colours, 256);
  // Both corners count, so the image is 21 by 21 pixels of one byte each, after 4 bytes more: 445
  // in all.
  EXPECT_EQ(ImageSize(0, 0, 20, 20), 4u + 21u * 21u);
  EXPECT_EQ(Graphics().palette[32][2], 63);  // the VGA default palette's first blue
  EXPECT_EQ(Graphics().palette[16 + 15][0], 63);
  // A 256-colour mode keeps the low eight bits of a colour, so 0x1FE is stored as 0xFE.
  PutPixel(1, 1, 0x1FE);
  EXPECT_EQ(GetPixel(1, 1), 0xFE);
}

TEST_F(DriverLoadingTest, NamesMatchRegardlessOfCase) {
  driveC.WriteFile("RUX/svga256.bgi", GoodDriver());
  EXPECT_EQ(Open(), -1);
}

TEST_F(DriverLoadingTest, FallsBackToTheWorkingDirectory) {
  work.WriteFile("SVGA256.BGI", GoodDriver());
  EXPECT_EQ(Open(), -1);
}

TEST_F(DriverLoadingTest, MissingFileIsReportedBelowTheTitle) {
  // The message starts at the cursor's row, so row 24 is where it must be found.
  GotoXY(1, 24);
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(ConsoleRow(24), "Graphics init error: Device driver file not found (SVGA256.BGI)");
  EXPECT_FALSE(Graphics().open);
}

TEST_F(DriverLoadingTest, AFolderInPlaceOfTheFileIsNotFound) {
  std::filesystem::create_directories(driveC.path() / "rux" / "SVGA256.BGI");
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(ConsoleRow(1), "Graphics init error: Device driver file not found (SVGA256.BGI)");
}

TEST_F(DriverLoadingTest, BadFilesAreInvalidDrivers) {
  // These three differ from a valid file by one bit, one byte too few and one byte too many.
  auto flipped = GoodDriver();
  flipped[8] ^= 0x40;
  auto truncated = GoodDriver();
  truncated.pop_back();
  auto trailing = GoodDriver();
  trailing.push_back(0);
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {'Z', 'B', 'G'},
      flipped,
      truncated,
      trailing,
      EncodeDriverFile(DriverInfo{"VGA", {{320, 200, 256}}}),         // another driver
      EncodeDriverFile(DriverInfo{"SVGA256", {{320, 200, 7}}}),       // no such colour count
      EncodeDriverFile(DriverInfo{"SVGA256", {{5000, 200, 256}}}),    // too wide
      EncodeDriverFile(DriverInfo{"SVGA256", {}}),                    // no mode
      std::vector<std::uint8_t>(1000, 0xFF),
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each message is looked for on row 1, so the text and cursor left by the case before must go
    // first.
    ResetConsole();
    driveC.WriteFile("rux/SVGA256.BGI", cases[i]);
    EXPECT_EQ(Open(), 1) << "case " << i;
    EXPECT_EQ(ConsoleRow(1), "Graphics init error: Invalid device driver file (SVGA256.BGI)")
        << "case " << i;
  }
}

TEST_F(DriverLoadingTest, FileTooLargeToLoadIsOutOfMemory) {
  driveC.WriteFile("rux/SVGA256.BGI", std::vector<std::uint8_t>(kMaxDriverFileBytes + 1, 0));
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(ConsoleRow(1), "Graphics init error: Not enough memory to load driver");
}

TEST_F(DriverLoadingTest, FailureLeavesTheCodeInTheDriverVariableAndGraphResultResets) {
  InstallUserDriver("svga256", DetectSvga);
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "c:\\rux");
  EXPECT_EQ(driver, grFileNotFound);
  // Reading the result also clears it, so the second call gives grOk.
  EXPECT_EQ(GraphResult(), grFileNotFound);
  EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(DriverLoadingTest, RegisteredDetectRoutineWinsOverTheHardwareProbe) {
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  driveC.WriteFile("rux/SVGA256.BGI", GoodDriver());
  ASSERT_EQ(Open(), -1);
  CloseGraph();
  // From now on every autodetection picks svga256, looked for under its own directory.
  work.WriteFile("SVGA256.BGI", GoodDriver());
  driver = Detect;
  InitGraph(driver, mode, " ");
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(Graphics().width, 320);
  EXPECT_EQ(mode, 0);
}

TEST_F(DriverLoadingTest, RegisteringANameAgainRenewsOnlyItsRoutine) {
  const std::int16_t first = InstallUserDriver("svga256", DetectSvga);
  // The same name in capitals finds the entry made before, keeps its number and takes over the new
  // routine.
  EXPECT_EQ(InstallUserDriver("SVGA256", [] { return std::int16_t{-1}; }), first);
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, VGA);  // the renewed routine says absent
}

}  // namespace
}  // namespace zot::testing
