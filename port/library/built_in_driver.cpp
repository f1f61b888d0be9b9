#include "port/library/built_in_driver.h"

#include <string>

#include "gfx/driver_file.h"

namespace zot {

namespace {
std::optional<std::vector<std::uint8_t>> BuiltInFile(const std::string& name) {
  const DriverInfo info = Svga256DriverInfo();
  if (name != info.name + ".BGI") return std::nullopt;
  return EncodeDriverFile(info);
}
}  // namespace

void BuildInTheDriverFile() { UseBuiltInDriverFiles(BuiltInFile); }

}  // namespace zot
