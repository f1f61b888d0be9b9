#pragma once
// The build's tools write the files they make whole, or say why not.
#include <cstdio>
#include <string_view>

namespace zot {

// 0 when the file holds the bytes, otherwise 1 with why on standard error.
inline int WriteGeneratedFile(const char* path, std::string_view bytes) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::perror(path);
    return 1;
  }
  return 0;
}

}  // namespace zot
