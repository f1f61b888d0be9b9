// The driver-file loader on any bytes: decoding, and InitGraph loading them from drive C.
// A file that decodes must be exactly what encoding its contents gives, and a file that
// does not must never open a mode.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "fuzz/fuzz_world.h"
#include "gfx/dos_path.h"
#include "gfx/driver_file.h"
#include "gfx/graph.h"
#include "gfx/platform_world.h"
#include "gfx/runtime.h"

namespace {

using namespace zot;

const std::filesystem::path& DriveC() {
  static const std::filesystem::path folder = [] {
    char pattern[] = "/tmp/zotlings-fuzz-XXXXXX";
    const std::filesystem::path made = mkdtemp(pattern);
    std::filesystem::create_directories(made / "rux");
    SetDataFolder(made);
    return made;
  }();
  return folder;
}

std::int16_t FirstMode() { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TryInputsInAWorldOf<PlatformWorld>();
  const std::span<const std::uint8_t> bytes(data, size);
  DriverInfo info;
  const bool valid = DecodeDriverFile(bytes, info);
  if (valid && EncodeDriverFile(info) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
    std::abort();
  }

  std::ofstream(DriveC() / "rux" / "SVGA256.BGI", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ResetGraphics();
  InstallUserDriver("svga256", FirstMode);
  std::int16_t driver = Detect;
  std::int16_t mode = 0;
  InitGraph(driver, mode, "c:\\rux");
  const bool opened = GraphResult() == grOk;
  if (opened && !valid) {
    std::abort();
  }
  if (opened) {
    PutPixel(GetMaxX(), GetMaxY(), 1);
    if (GetPixel(GetMaxX(), GetMaxY()) != 1) {
      std::abort();
    }
    CloseGraph();
  }
  return 0;
}
