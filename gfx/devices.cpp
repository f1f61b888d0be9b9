/*
 * Hands out the display, key source and clock in use, each through a pointer that starts at a
 * built-in object and is never null.
 */
#include "gfx/devices.h"

#include <chrono>
#include <thread>

namespace zot {

namespace {
Display ownDisplay;
KeySource ownKeys;
Clock ownClock;

Display* display = &ownDisplay;
KeySource* keys = &ownKeys;
Clock* clock = &ownClock;
}  // namespace

void Clock::Sleep(std::uint16_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Ownership stays with the caller, so a device must outlive its use here.
void UseDevices(Display* newDisplay, KeySource* newKeys, Clock* newClock) {
  display = newDisplay != nullptr ? newDisplay : &ownDisplay;
  keys = newKeys != nullptr ? newKeys : &ownKeys;
  clock = newClock != nullptr ? newClock : &ownClock;
}

Display& CurrentDisplay() { return *display; }
KeySource& CurrentKeySource() { return *keys; }
Clock& CurrentClock() { return *clock; }

}  // namespace zot
