#pragma once
// Run-time services: the random generator, heap blocks, number texts and ending the
// program with an exit code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "gfx/platform_world.h"

namespace zot {

// Thrown by Halt and caught by the program entry, so that the stack unwinds and the
// run's output files are still written.
struct ProgramExit {
  int code;
};

[[noreturn]] void Halt(int exitCode);

// The generator's state. Every draw sets RandSeed = RandSeed * kRandomFactor + 1 (mod 2^32).
constexpr std::uint32_t kRandomFactor = 134775813u;

// A whole number from 0 to n - 1, n taken modulo 65536; Random(0) advances and gives 0.
std::uint16_t Random(int n);
// How many draws lead from the generator state `from` to `to` (every state is reached
// within 2^32 draws), for measurements.
std::uint32_t DrawsBetween(std::uint32_t from, std::uint32_t to);

// Seeds RandSeed from the time of day, or from the fixed seed when one was set.
void Randomize();
void SetFixedSeed(std::optional<std::uint32_t> seed);
// The seed that Randomize last set.
std::uint32_t SeedUsed();

// Heap blocks. A block that cannot be had writes "Runtime error 203 at SSSS:OOOO."
// on the console and ends the program with exit code 203.
// The caller's file and line stand for the failing code address.
void* GetMem(std::size_t size, const char* file = __builtin_FILE(),
             unsigned line = __builtin_LINE());
// The same end for memory that the code around the program could not have.
[[noreturn]] void HeapBlockNotHad(const char* file = __builtin_FILE(),
                                  unsigned line = __builtin_LINE());
// The message of that end, "Runtime error 203 at SSSS:OOOO.", where no console shows it.
std::string HeapErrorText(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
// The same in a buffer of the caller's, where the heap cannot be used.
constexpr std::size_t kHeapErrorTextRoom = 40;
void WriteHeapErrorText(char (&text)[kHeapErrorTextRoom], const char* file = __builtin_FILE(),
                        unsigned line = __builtin_LINE());
void FreeMem(void* block, std::size_t size);
// Test seam: the most bytes the heap hands out at once (nullopt: no limit).
void SetHeapLimit(std::optional<std::size_t> bytes);
std::size_t HeapInUse();

// Signed decimal text without blanks, as the original run-time library's Str gave it.
std::string IntToStr(long value);

}  // namespace zot
