// Writes the page's table of what a state file can be and the reasons a file is refused as
// one, from the program's own (port/states/state_file_limits.h, port/outputs/png_reading.h),
// as a script that the page loads before its reader of states: STATE_LIMITS and
// STATE_FAULTS.
#include <cstdio>
#include <string>
#include <utility>

#include "port/outputs/png_reading.h"
#include "port/states/state_file_limits.h"
#include "tools/generated_file.h"

namespace {
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_state_limits OUT\n");
    return 2;
  }
  const std::pair<const char*, std::string> faults[] = {
      {"fileTooLarge", zot::kStateFileTooLarge},  {"notPng", zot::kNotAPng},
      {"damagedPng", zot::kDamagedPng},           {"notIndexed", zot::kNotIndexedPng},
      {"noStateChunk", zot::NoStateChunk()},      {"damagedChunk", zot::kDamagedStateChunk},
      {"textTooLarge", zot::StateTextTooLarge()},
  };
  std::string text =
      "// What a state file can be, and the reasons a file is refused as a state, the program's\n"
      "// own. Written at build time from port/states/state_file_limits.h and\n"
      "// port/outputs/png_reading.h.\n"
      "\"use strict\";\n"
      "const STATE_LIMITS = Object.freeze({\n";
  text += "  keyword: " + Quoted(zot::kStateChunkKeyword) + ",\n";
  text += "  fileBytes: " + std::to_string(zot::kMaxStateFileBytes) + ",\n";
  text += "  textBytes: " + std::to_string(zot::kMaxStateTextBytes) + ",\n";
  text += "  pictureSide: " + std::to_string(zot::kMaxIndexedPngSide) + ",\n";
  text += "});\nconst STATE_FAULTS = Object.freeze({\n";
  for (const auto& [name, reason] : faults)
    text += "  " + std::string(name) + ": " + Quoted(reason) + ",\n";
  text += "});\n";
  return zot::WriteGeneratedFile(argv[1], text);
}
