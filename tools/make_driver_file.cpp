// Writes the svga256 driver file: one 320 x 200 mode with 256 colours.
#include <cstdio>

#include "gfx/driver_file.h"

// Encodes the description in memory, then writes it out; exits with 2 on wrong usage, 1 on a file
// error.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_driver_file OUT\n");
    return 2;
  }
  const zot::DriverInfo info{"SVGA256", {{320, 200, 256}}};
  const auto bytes = zot::EncodeDriverFile(info);
  std::FILE* out = std::fopen(argv[1], "wb");
  // A buffered write may fail only when fclose flushes it, so that result counts too.
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
