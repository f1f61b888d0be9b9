#include "gfx/driver_file.h"

#include <atomic>
#include <cstring>

namespace zot {

namespace {
constexpr char kMagic[4] = {'Z', 'B', 'G', 'I'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kMaxNameLength = 8;
constexpr std::size_t kMaxModes = 8;

// The same for every world of the process, as the files of a data folder are.
constinit std::atomic<BuiltInDriverFiles> builtInDriverFiles = nullptr;

// Low byte first, as Take reads it back: 640 is 0x0280 and goes out as 0x80, 0x02. Bits above the
// sixteenth are dropped.
void PutU16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) {
    return false;
  }
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

bool ValidMode(const DriverMode& m) {
  return m.width >= 1 && m.width <= kMaxModeWidth && m.height >= 1 && m.height <= kMaxModeHeight &&
         (m.colours == 16 || m.colours == 256);
}

// Reads from a byte span without ever stepping past its end.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  bool ok = true;

  // Once a read runs short, it and later ones return 0 and leave pos alone, so a caller can make
  // several reads and test ok once. pos never exceeds the size, so the subtraction cannot wrap.
  std::uint32_t Take(std::size_t count) {
    if (!ok || bytes.size() - pos < count) {
      ok = false;
      return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      value |= static_cast<std::uint32_t>(bytes[pos + i]) << (8 * i);
    }
    pos += count;
    return value;
  }
};
}  // namespace

// Written here, not taken from zlib, so that the platform needs no library, in a web page
// neither.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      // 0 minus the low bit is all ones or zero, which applies the polynomial only when the bit
      // shifted out was 1.
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

DriverInfo Svga256DriverInfo() { return {"SVGA256", {{320, 200, 256}}}; }

void UseBuiltInDriverFiles(BuiltInDriverFiles files) { builtInDriverFiles = files; }

BuiltInDriverFiles BuiltInDrivers() { return builtInDriverFiles; }

std::vector<std::uint8_t> EncodeDriverFile(const DriverInfo& info) {
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  out.push_back(kVersion);
  out.push_back(static_cast<std::uint8_t>(info.name.size()));
  for (char c : info.name) {
    out.push_back(static_cast<std::uint8_t>(c));
  }
  out.push_back(static_cast<std::uint8_t>(info.modes.size()));
  for (const DriverMode& m : info.modes) {
    PutU16(out, m.width);
    PutU16(out, m.height);
    PutU16(out, m.colours);
  }
  // Taken before its own four bytes are appended, so it covers just what precedes them.
  const std::uint32_t crc = Crc32(out);
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>((crc >> (8 * i)) & 0xFF));
  }
  return out;
}

bool DecodeDriverFile(std::span<const std::uint8_t> bytes, DriverInfo& info) {
  if (bytes.size() > kMaxDriverFileBytes) {
    return false;
  }
  Reader in{bytes};
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    return false;
  }
  in.Take(4);
  if (in.Take(1) != kVersion) {
    return false;
  }
  DriverInfo decoded;
  const std::size_t nameLength = in.Take(1);
  // Testing ok ends the loop early when the stated length runs past the data; the check below then
  // rejects the file.
  for (std::size_t i = 0; i < nameLength && in.ok; ++i) {
    decoded.name.push_back(static_cast<char>(in.Take(1)));
  }
  const std::size_t modeCount = in.Take(1);
  if (!in.ok || !ValidName(decoded.name) || modeCount < 1 || modeCount > kMaxModes) {
    return false;
  }
  for (std::size_t i = 0; i < modeCount; ++i) {
    DriverMode m;
    m.width = static_cast<int>(in.Take(2));
    m.height = static_cast<int>(in.Take(2));
    m.colours = static_cast<int>(in.Take(2));
    if (!in.ok || !ValidMode(m)) {
      return false;
    }
    decoded.modes.push_back(m);
  }
  const std::size_t checkedLength = in.pos;
  const std::uint32_t crc = in.Take(4);
  // The position must be exactly at the end, so a file with trailing bytes is refused too.
  if (!in.ok || in.pos != bytes.size() || crc != Crc32(bytes.first(checkedLength))) {
    return false;
  }
  info = std::move(decoded);
  return true;
}

}  // namespace zot
