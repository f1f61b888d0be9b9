/*
 * Holds the one display backend in use, which shows nothing and has no keys until UseDisplay puts
 * another in its place.
 */
#include "gfx/display.h"

#include <thread>

namespace zot {

namespace {
class HeadlessDisplay final : public DisplayBackend {
 public:
  void Poll() override {}
  bool WaitForKey() override { return false; }
  void SleepUntil(std::chrono::steady_clock::time_point deadline) override {
    std::this_thread::sleep_until(deadline);
  }
};

std::unique_ptr<DisplayBackend>& Slot() {
  static std::unique_ptr<DisplayBackend> display = std::make_unique<HeadlessDisplay>();
  return display;
}
}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

// Destroys the old backend, so references to it end here; null must not be passed, as
// CurrentDisplay dereferences the slot.
void UseDisplay(std::unique_ptr<DisplayBackend> display) { Slot() = std::move(display); }

DisplayBackend& CurrentDisplay() { return *Slot(); }

}  // namespace zot
