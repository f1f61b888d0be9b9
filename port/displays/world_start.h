#pragma once
// How a world of the session began, as the history keeps it and the timeline labels it: a
// new world in one of the program's two modes (its title's keys 1 and 2), or a state loaded
// by the user, whose frames go on from the state's own.
#include <cstdint>
#include <string_view>

namespace zot {

enum class WorldStartKind : std::uint8_t {
  LowResolution,   // mode 1: 320 x 200, 256 colours
  HighResolution,  // mode 2: 640 x 480, 16 colours
  Loaded,          // a saved state put in place
};

// The new world's kind by the size of the mode it opened.
constexpr WorldStartKind NewWorldKind(int width) {
  return width <= 320 ? WorldStartKind::LowResolution : WorldStartKind::HighResolution;
}

// The timeline's label of a world start.
constexpr std::string_view WorldStartLabel(WorldStartKind kind) {
  switch (kind) {
    case WorldStartKind::LowResolution: return "mode 1";
    case WorldStartKind::HighResolution: return "mode 2";
    case WorldStartKind::Loaded: return "load";
  }
  return "";
}

}  // namespace zot
