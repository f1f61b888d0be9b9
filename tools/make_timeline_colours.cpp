// Writes the page's table of the timeline's colours, from the program's own
// (port/displays/timeline_colours.h), as a script that the page loads before its own:
// TIMELINE_COLOURS, each colour's name to its CSS colour, and WORLD_START_LABELS.
#include <cstdio>
#include <string>

#include "port/displays/timeline_colours.h"
#include "port/displays/world_start.h"
#include "tools/generated_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_timeline_colours OUT\n");
    return 2;
  }
  std::string text =
      "// The timeline's colours, the window's panel's too. Written at build time from\n"
      "// port/displays/timeline_colours.h.\n"
      "\"use strict\";\n"
      "const TIMELINE_COLOURS = Object.freeze({\n";
  for (const zot::NamedTimelineColour& colour : zot::kTimelineColours) {
    char css[8];
    std::snprintf(css, sizeof css, "#%06x", static_cast<unsigned>(colour.rgb));
    text += "  " + std::string(colour.name) + ": \"" + css + "\",\n";
  }
  text += "});\n// The labels of the ways a world begins, by their numbers.\n";
  text += "const WORLD_START_LABELS = Object.freeze([";
  for (const auto kind : {zot::WorldStartKind::LowResolution, zot::WorldStartKind::HighResolution,
                          zot::WorldStartKind::Loaded}) {
    text += std::string(kind == zot::WorldStartKind::LowResolution ? "" : ", ") + "\"" +
            std::string(zot::WorldStartLabel(kind)) + "\"";
  }
  text += "]);\n";
  return zot::WriteGeneratedFile(argv[1], text);
}
