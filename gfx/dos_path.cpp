#include "gfx/dos_path.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "gfx/platform_world.h"

namespace zot {

namespace fs = std::filesystem;

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The entry of folder that is called name, in the case the folder spells it.
fs::path MatchEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const fs::path exact = folder / name;
  // An exact spelling wins over entries that differ only in case, and saves reading the folder.
  if (fs::exists(exact, ec)) {
    return exact;
  }
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameNameIgnoringCase(it->path().filename().string(), name)) {
      return it->path();
    }
  }
  // With no match, or a folder that can't be read, the name is kept as given, so a path to a file
  // yet to be created still comes out.
  return exact;
}

fs::path FolderOfProgram() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Where the link can't be read, the working directory stands in.
  return ec ? fs::current_path(ec) : exe.parent_path();
}

fs::path DataFolder() {
  PlatformWorld& world = Platform();
  if (world.dataFolder) {
    return *world.dataFolder;
  }
  static const fs::path found = [] {
    const fs::path bin = FolderOfProgram();
    std::error_code ec;
    for (const fs::path& candidate :
         {bin / "drive_c", bin / ".." / "share" / "zotlings" / "drive_c"}) {
      if (fs::is_directory(candidate, ec)) {
        return candidate.lexically_normal();
      }
    }
    return (bin / "drive_c").lexically_normal();
  }();
  return found;
}
}  // namespace

void SetDataFolder(std::optional<fs::path> folder) { Platform().dataFolder = std::move(folder); }

fs::path DriveCRoot() {
  if (const char* env = std::getenv("ZOTLINGS_DRIVE_C"); env != nullptr && *env != '\0') {
    return fs::path(env);
  }
  return DataFolder();
}

std::optional<fs::path> MapDosPath(std::string_view dosPath) {
  fs::path base;
  bool fromRoot = false;
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    if (std::tolower(static_cast<unsigned char>(dosPath[0])) != 'c') {
      return std::nullopt;
    }
    // A drive letter means the root even without a backslash: C:GAME and C:\GAME give the same
    // path.
    base = DriveCRoot();
    fromRoot = true;
    dosPath.remove_prefix(2);
  } else if (!dosPath.empty() && dosPath[0] == '\\') {
    base = DriveCRoot();
    fromRoot = true;
  } else {
    base = ".";
  }

  std::vector<std::string> parts;
  std::string part;
  auto flush = [&] {
    if (part == "..") {
      // Never climb above the root of a drive, as on DOS.
      if (!parts.empty()) {
        parts.pop_back();
      } else if (!fromRoot) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : dosPath) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      part.push_back(c);
    }
  }
  // The last name has no separator after it, so it is added here.
  flush();

  fs::path result = base;
  for (const std::string& name : parts) {
    // Each name is matched inside the folder as the host spells it: for GAME\A.TXT, a folder
    // "Game" is found first and then searched for A.TXT.
    result = name == ".." ? result / name : MatchEntry(result, name);
  }
  return result;
}

}  // namespace zot
