/*
 * Checks how DOS paths become host paths. The fixture puts drive C in a temporary folder and
 * clears the environment variable that would otherwise take its place. Each mapping is then
 * compared with a host path built by hand.
 */
#include <cstdlib>

#include "tests/gfx/platform_fixture.h"
#include "tests/gfx/temp_folder.h"

namespace zot::testing {
namespace {

namespace fs = std::filesystem;

class DosPathTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    SetDataFolder(driveC.path());
    unsetenv("ZOTLINGS_DRIVE_C");
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a value set by one test would reach the
    // next.
    unsetenv("ZOTLINGS_DRIVE_C");
    PlatformTest::TearDown();
  }
  TempFolder driveC;
};

TEST_F(DosPathTest, MapsDrivesAndRelativePaths) {
  const fs::path c = driveC.path();
  struct Case {
    const char* dos;
    fs::path host;
  };
  // Without a drive or a leading backslash a path starts at the working directory; the space in
  // front of one backslash is a folder name and so makes that path relative.
  const Case cases[] = {
      {"c:\\rux\\SVGA256.BGI", c / "rux" / "SVGA256.BGI"},
      {"C:\\RUX\\", c / "RUX"},
      {"c:rux", c / "rux"},
      {"\\rux", c / "rux"},
      {"c:\\..\\..\\etc", c / "etc"},  // no climbing above the drive's root
      {"SVGA256.BGI", fs::path(".") / "SVGA256.BGI"},
      {" \\SVGA256.BGI", fs::path(".") / " " / "SVGA256.BGI"},
      {"a\\.\\b", fs::path(".") / "a" / "b"},
  };
  for (const Case& k : cases) {
    const auto mapped = MapDosPath(k.dos);
    ASSERT_TRUE(mapped) << k.dos;
    EXPECT_EQ(*mapped, k.host) << k.dos;
  }
  EXPECT_FALSE(MapDosPath("d:\\rux"));
}

TEST_F(DosPathTest, FindsNamesInAnotherCase) {
  fs::create_directories(driveC.path() / "Rux");
  std::ofstream(driveC.path() / "Rux" / "svga256.bgi") << "x";
  EXPECT_EQ(*MapDosPath("c:\\rux\\SVGA256.BGI"), driveC.path() / "Rux" / "svga256.bgi");
}

TEST_F(DosPathTest, EnvironmentNamesDriveC) {
  TempFolder other;
  setenv("ZOTLINGS_DRIVE_C", other.path().c_str(), 1);
  EXPECT_EQ(*MapDosPath("c:\\rux"), other.path() / "rux");
}

}  // namespace
}  // namespace zot::testing
