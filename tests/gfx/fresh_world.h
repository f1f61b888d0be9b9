#pragma once
// Each test in a world of its own, made before the test's fixture and gone after it: the
// tests of a layer run in a world of the layer's kind, on the thread that runs them.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/platform_world.h"

namespace zot::testing {

template <typename WorldKind>
class FreshWorldForEachTest final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    world_ = std::make_unique<WorldKind>();
    ThisWorld = world_.get();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    ThisWorld = nullptr;
    world_.reset();
  }

 private:
  std::unique_ptr<WorldKind> world_;
};

template <typename WorldKind>
int RunEachTestInAFreshWorld(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWorldForEachTest<WorldKind>);
  return RUN_ALL_TESTS();
}

}  // namespace zot::testing
