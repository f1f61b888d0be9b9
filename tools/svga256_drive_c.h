#pragma once
// A drive C of their own that the benchmarks and the fuzz targets make with the svga256 driver
// file, as the build writes it into drive_c/rux, so that the program can open its 256-colour
// mode without the build's folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gfx/driver_file.h"

namespace zot {

// A new folder, prefix and six characters of its own ("/tmp/zotlings-fuzz-Ab12Cd"), whose
// rux holds SVGA256.BGI: a data folder for SetDataFolder.
inline std::filesystem::path MakeSvga256DriveC(const std::string& prefix) {
  std::string pattern = prefix + "XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern.data());
  std::filesystem::create_directories(folder / "rux");
  const auto bytes = EncodeDriverFile(Svga256DriverInfo());
  std::ofstream(folder / "rux" / "SVGA256.BGI", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return folder;
}

}  // namespace zot
