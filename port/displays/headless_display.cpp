/*
 * Stands in for a screen where there is none: Poll does nothing, WaitForKey answers false at once,
 * and Pause still sleeps its full time.
 */
#include <chrono>
#include <thread>

#include "port/displays/display_backend.h"

namespace zot {

namespace {
class HeadlessDisplay final : public DisplayBackend {
 public:
  void Poll() override {}
  bool WaitForKey() override { return false; }
  void Pause(std::uint16_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};
}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessDisplay() {
  return std::make_unique<HeadlessDisplay>();
}

}  // namespace zot
