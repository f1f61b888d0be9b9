#pragma once
// DOS paths on the host: drive C is a folder of the host (the program's data folder, or
// the one that ZOTLINGS_DRIVE_C names); a path without a drive is relative to the working
// directory; backslashes separate; names match regardless of case, as on DOS.
#include <filesystem>
#include <optional>
#include <string_view>

namespace zot {

// The host folder that stands for drive C.
std::filesystem::path DriveCRoot();
// Overrides the data folder found next to the program (for tests and odd layouts).
void SetDataFolder(std::optional<std::filesystem::path> folder);

// The host path of a DOS path; nullopt for a drive other than C.
std::optional<std::filesystem::path> MapDosPath(std::string_view dosPath);

}  // namespace zot
