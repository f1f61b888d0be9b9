#pragma once
// A fresh run for each test: the platform's state as in PlatformTest, with the run's
// devices headless, no frame begun, no key script and no replay.
#include "port/displays/display_backend.h"
#include "port/run/frames.h"
#include "port/run/key_script_player.h"
#include "port/run/replay.h"
#include "port/run/run_devices.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {

class PortTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ResetFrames();
    ResetReplay();
    ResetKeyScript();
    UseDisplayBackend(MakeHeadlessDisplay());
    UseRunDevices(nullptr);
  }
  void TearDown() override {
    LeaveRunDevices();
    PlatformTest::TearDown();
  }
};

}  // namespace zot::testing
