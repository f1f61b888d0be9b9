#pragma once
// The driver files that InitGraph loads, in the program's own small format, little-endian:
//   "ZBGI", format version (1 byte, 1), name length (1 byte, 1 to 8), the name (A-Z, 0-9),
//   mode count (1 byte, 1 to 8), per mode width, height and colours (2 bytes each),
//   and a CRC-32 of everything before it (4 bytes). Nothing may follow.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zot {

struct DriverMode {
  int width = 0;
  int height = 0;
  int colours = 0;  // 16 or 256
};

struct DriverInfo {
  std::string name;
  std::vector<DriverMode> modes;
};

// Larger files do not fit the memory that a driver is loaded into.
constexpr std::size_t kMaxDriverFileBytes = 65536;
constexpr int kMaxModeWidth = 1024;
constexpr int kMaxModeHeight = 768;

std::vector<std::uint8_t> EncodeDriverFile(const DriverInfo& info);

// The svga256 driver that the program installs: one 320 x 200 mode with 256 colours.
DriverInfo Svga256DriverInfo();

// A program that runs without a data folder (a world embedded in another program) builds
// its driver files in: the bytes of the file of that name ("SVGA256.BGI"), or none. InitGraph
// takes them in place of a file on disk. Set once, before any world runs.
using BuiltInDriverFiles = std::optional<std::vector<std::uint8_t>> (*)(const std::string& name);
void UseBuiltInDriverFiles(BuiltInDriverFiles files);
BuiltInDriverFiles BuiltInDrivers();

// Whether the bytes are a whole, valid driver file; fills info when they are.
bool DecodeDriverFile(std::span<const std::uint8_t> bytes, DriverInfo& info);

// The CRC-32 of zlib and PNG (reflected, polynomial 0xEDB88320) that the files carry.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace zot
