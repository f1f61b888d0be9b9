#pragma once
// The whole world of one run of the program: the platform's, the shared words' and the
// creatures' parts, and the program's own: the food growth's, the last key read, the title's
// texts and the graphics driver and mode it opened.
#include <cstdint>
#include <memory>
#include <string>

#include "sim/creature_world.h"

namespace zot {

struct World final : CreatureWorld {
  std::int16_t GrowX = 0;
  std::int16_t GrowY = 0;
  std::int16_t GrowPixel = 0;
  std::int16_t GrowShape = 0;
  std::uint8_t LastKey = 0;
  std::string VersionText;
  std::int16_t GraphDriver = 0;
  std::int16_t GraphMode = 0;
};

// A new world, as at the program's start.
inline std::unique_ptr<PlatformWorld> MakeWorld() { return std::make_unique<World>(); }

// The world of this thread, whole.
inline World& Shell() { return static_cast<World&>(Creatures()); }

}  // namespace zot
