// Writes the page's table of the PC's named keys, from the program's own (gfx/dos_keys.h),
// as a script that the page loads before its own: DOS_KEYS, each key's name to
// [extended, code].
#include <cstdio>
#include <string>

#include "gfx/dos_keys.h"
#include "tools/generated_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_key_table OUT\n");
    return 2;
  }
  std::string text =
      "// The PC's keys by the key script's names, as [extended, code]: an extended key is\n"
      "// read as 0 and then its scan code. Written at build time from gfx/dos_keys.h.\n"
      "\"use strict\";\n"
      "const DOS_KEYS = Object.freeze({\n";
  for (const zot::NamedKey& named : zot::kNamedKeys) {
    text += "  " + std::string(named.name) + ": [" + (named.key.extended ? "true" : "false") +
            ", " + std::to_string(named.key.code) + "],\n";
  }
  text += "});\n";
  return zot::WriteGeneratedFile(argv[1], text);
}
