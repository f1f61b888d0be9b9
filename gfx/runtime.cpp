#include "gfx/runtime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "gfx/console.h"
#include "gfx/platform_world.h"

namespace zot {

namespace {
// A stable stand-in for the failing code address: the call site's file and line, as
// SSSS:OOOO.
void WriteFailingAddress(char (&text)[16], const char* file, unsigned line) {
  std::uint32_t hash = 2166136261u;
  for (char c : std::string_view(file)) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(hash & 0xFFFF),
                static_cast<unsigned>(line & 0xFFFF));
}
}  // namespace

[[noreturn]] void Halt(int exitCode) { throw ProgramExit{exitCode}; }

std::uint16_t Random(int n) {
  PlatformWorld& world = Platform();
  world.RandSeed = world.RandSeed * kRandomFactor + 1u;
  const std::uint64_t range = static_cast<std::uint32_t>(n) & 0xFFFFu;
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(world.RandSeed) * range) >> 32);
}

std::uint32_t DrawsBetween(std::uint32_t from, std::uint32_t to) {
  // Bit by bit from the lowest: the low b bits of the states alone follow the same
  // formula, with period 2^b, so each bit of the count is fixed by whether one step of
  // 2^b draws is needed to make bit b agree; the step doubles with each bit.
  std::uint32_t factor = kRandomFactor;
  std::uint32_t increment = 1u;
  std::uint32_t draws = 0;
  for (std::uint32_t bit = 1; bit != 0 && from != to; bit <<= 1) {
    if ((from ^ to) & bit) {
      from = from * factor + increment;
      draws |= bit;
    }
    increment = (factor + 1u) * increment;
    factor *= factor;
  }
  return draws;
}

void SetFixedSeed(std::optional<std::uint32_t> seed) { Platform().fixedSeed = seed; }
std::uint32_t SeedUsed() { return Platform().seedUsed; }

void Randomize() {
  PlatformWorld& world = Platform();
  if (world.fixedSeed) {
    world.RandSeed = world.seedUsed = *world.fixedSeed;
    return;
  }
  // Hours, minutes, seconds and hundredths of the time of day, packed as DOS gave them.
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 /
      10;
  world.RandSeed = (static_cast<std::uint32_t>(local.tm_hour) << 24) |
                   (static_cast<std::uint32_t>(local.tm_min) << 16) |
                   (static_cast<std::uint32_t>(local.tm_sec) << 8) |
                   static_cast<std::uint32_t>(hundredths);
  world.seedUsed = world.RandSeed;
}

void SetHeapLimit(std::optional<std::size_t> bytes) { Platform().heapLimit = bytes; }
std::size_t HeapInUse() { return Platform().heapInUse; }

void* GetMem(std::size_t size, const char* file, unsigned line) {
  PlatformWorld& world = Platform();
  void* block = nullptr;
  if (!world.heapLimit || world.heapInUse + size <= *world.heapLimit) {
    block = std::malloc(size == 0 ? 1 : size);
  }
  if (block == nullptr) {
    HeapBlockNotHad(file, line);
  }
  world.heapInUse += size;
  return block;
}

void WriteHeapErrorText(char (&text)[kHeapErrorTextRoom], const char* file, unsigned line) {
  char address[16];
  WriteFailingAddress(address, file, line);
  std::snprintf(text, sizeof text, "Runtime error 203 at %s.", address);
}

std::string HeapErrorText(const char* file, unsigned line) {
  char text[kHeapErrorTextRoom];
  WriteHeapErrorText(text, file, line);
  return text;
}

void HeapBlockNotHad(const char* file, unsigned line) {
  Write(HeapErrorText(file, line));
  WriteLn();
  Halt(203);
}

void FreeMem(void* block, std::size_t size) {
  if (block == nullptr) {
    return;
  }
  std::free(block);
  Platform().heapInUse -= size;
}

std::string IntToStr(long value) { return std::to_string(value); }

}  // namespace zot
