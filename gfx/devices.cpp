#include "gfx/devices.h"

#include <chrono>
#include <thread>

#include "gfx/platform_world.h"

namespace zot {

void Clock::Sleep(std::uint16_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void UseDevices(Display* newDisplay, KeySource* newKeys, Clock* newClock) {
  PlatformWorld& world = Platform();
  world.display = newDisplay != nullptr ? newDisplay : &world.ownDisplay;
  world.keys = newKeys != nullptr ? newKeys : &world.ownKeys;
  world.clock = newClock != nullptr ? newClock : &world.ownClock;
}

Display& CurrentDisplay() { return *Platform().display; }
KeySource& CurrentKeySource() { return *Platform().keys; }
Clock& CurrentClock() { return *Platform().clock; }

}  // namespace zot
