#pragma once
// A fresh platform for each test: no mode open, blank console, empty keyboard, and the
// platform's own devices: nothing shown, no key ever comes.
#include <gtest/gtest.h>

#include "gfx/console.h"
#include "gfx/devices.h"
#include "gfx/dos_path.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"

namespace zot::testing {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGraphics();
    ResetConsole();
    ResetKeyboard();
    SetHeapLimit(std::nullopt);
    UseDevices(nullptr, nullptr, nullptr);
  }
  void TearDown() override { SetDataFolder(std::nullopt); }

  // Opens the built-in 640 x 480 mode with 16 colours.
  static void OpenVga() {
    std::int16_t driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
  }

  // Runs code that should end the program, and gives the exit code it ended with.
  template <typename F>
  static int ExitCodeOf(F&& code) {
    try {
      code();
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }

  static std::string ConsoleRow(int row) {
    std::string text;
    for (const TextCell& cell : Platform().Console.cells[row - 1]) {
      text.push_back(static_cast<char>(cell.ch));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

}  // namespace zot::testing
