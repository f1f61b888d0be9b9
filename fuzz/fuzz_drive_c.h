#pragma once
// The fuzz targets' drive C, made once in a folder of their own: c:\rux holds the driver
// file of the 320 x 200 mode, so that the program can open its 256-colour mode. Each world
// that a target plays in is given it.
#include <filesystem>

#include "gfx/dos_path.h"
#include "tools/svga256_drive_c.h"

namespace zot {

inline void UseFuzzDriveC() {
  static const std::filesystem::path folder = MakeSvga256DriveC("/tmp/zotlings-fuzz-");
  SetDataFolder(folder);
}

}  // namespace zot
