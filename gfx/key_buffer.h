#pragma once
// The keyboard's buffer, as the platform keeps it for a world.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "gfx/keyboard.h"

namespace zot {

// The BIOS buffer's keystrokes, oldest first: a fixed array rather than a container that
// allocates, as it is made before the program starts, where no shortage of memory could be
// answered.
class KeyBuffer {
 public:
  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ == kKeyBufferRoom; }
  void Clear() { count_ = 0; }
  void PushBack(const Keystroke& key) { keys_[count_++] = key; }  // not when Full
  Keystroke PopFront() {                                          // not when Empty
    const Keystroke first = keys_[0];
    std::copy(keys_.begin() + 1, keys_.begin() + count_, keys_.begin());
    --count_;
    return first;
  }
  std::vector<Keystroke> Contents() const { return {keys_.begin(), keys_.begin() + count_}; }

 private:
  std::array<Keystroke, kKeyBufferRoom> keys_{};
  std::size_t count_ = 0;
};

}  // namespace zot
