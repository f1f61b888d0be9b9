#pragma once
// A fresh run for each test: the platform's state as in PlatformTest, with a headless
// session as the platform's devices, no frame begun, no key script and no replay.
#include <memory>
#include <string>

#include "port/run/session.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {

class PortTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    session = std::make_unique<Session>(Options{}, Program{},
                                        [](std::string&) { return MakeHeadlessDisplay(); });
    std::string error;
    ASSERT_TRUE(session->Attach(error)) << error;
  }
  void TearDown() override {
    session.reset();
    PlatformTest::TearDown();
  }

  // The session's parts, as the program meets them.
  void BeginFrame() { session->FrameBegins(); }
  long long FramesBegun() const { return session->frames.Begun(); }
  void SetFrameLimit(long long frames) { session->frames.SetLimit(frames); }
  void StartKeyScript(KeyScript script) {
    session->keyScript.Start(std::move(script), session->frames.Begun());
  }
  void StartReplay(const Replay& replay) { session->replayPlayer.Start(replay); }
  bool ReplayPlaying() const { return session->replayPlayer.Playing(); }
  void StartSavingReplay() { session->replayRecorder.Start(); }
  Replay SavedReplay(std::uint32_t seed) const { return session->replayRecorder.Saved(seed); }

  std::unique_ptr<Session> session;
};

}  // namespace zot::testing
