#include <thread>

#include "port/displays/display_backend.h"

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
  static std::unique_ptr<DisplayBackend> backend = std::make_unique<HeadlessDisplay>();
  return backend;
}
}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessDisplay() {
  return std::make_unique<HeadlessDisplay>();
}

void UseDisplayBackend(std::unique_ptr<DisplayBackend> backend) { Slot() = std::move(backend); }

DisplayBackend& CurrentDisplayBackend() { return *Slot(); }

}  // namespace zot
