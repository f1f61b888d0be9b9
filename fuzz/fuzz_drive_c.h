#pragma once
// The fuzz targets' drive C, made once in a folder of their own: c:\rux holds the driver
// file of the 320 x 200 mode, so that the program can open its 256-colour mode.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gfx/dos_path.h"
#include "gfx/driver_file.h"

namespace zot {

inline void UseFuzzDriveC() {
  static const bool made = [] {
    char pattern[] = "/tmp/zotlings-fuzz-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    std::filesystem::create_directories(folder / "rux");
    const auto bytes = EncodeDriverFile(DriverInfo{"SVGA256", {{320, 200, 256}}});
    std::ofstream(folder / "rux" / "SVGA256.BGI", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    SetDataFolder(folder);
    return true;
  }();
  static_cast<void>(made);
}

}  // namespace zot
