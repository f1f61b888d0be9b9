// Writes the svga256 driver file: one 320 x 200 mode with 256 colours.
#include <cstdio>

#include "gfx/driver_file.h"
#include "tools/generated_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_driver_file OUT\n");
    return 2;
  }
  const auto bytes = zot::EncodeDriverFile(zot::Svga256DriverInfo());
  return zot::WriteGeneratedFile(
      argv[1], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
