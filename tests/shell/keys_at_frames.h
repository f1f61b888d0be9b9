#pragma once
// Keys for a test of the main loop, each group typed as the frame of its number begins
// (counting from 0), or at once when a ReadKey would wait for it.
#include <cstddef>
#include <utility>
#include <vector>

#include "gfx/devices.h"

namespace zot::testing {

struct KeysAt {
  long long frame = 0;
  std::vector<Keystroke> keys;
};

class KeysAtFrames final : public Display, public KeySource {
 public:
  // Installs itself as the platform's display and key source until it goes.
  explicit KeysAtFrames(std::vector<KeysAt> groups) : groups_(std::move(groups)) {
    UseDevices(this, this, nullptr);
  }
  ~KeysAtFrames() override { UseDevices(nullptr, nullptr, nullptr); }
  KeysAtFrames(const KeysAtFrames&) = delete;
  KeysAtFrames& operator=(const KeysAtFrames&) = delete;

  void FrameBegins() override {
    while (next_ < groups_.size() && groups_[next_].frame <= framesBegun_) TypeNext();
    ++framesBegun_;
  }
  bool AwaitKeys() override {
    if (next_ == groups_.size()) return false;
    TypeNext();
    return true;
  }

 private:
  void TypeNext() {
    for (const Keystroke& key : groups_[next_].keys) TypeKey(key);
    ++next_;
  }

  std::vector<KeysAt> groups_;
  std::size_t next_ = 0;
  long long framesBegun_ = 0;
};

}  // namespace zot::testing
