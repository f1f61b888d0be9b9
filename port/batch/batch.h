#pragma once
// `zotlings batch`: many seeded worlds at once, each a headless run of the program, into
// one results folder of tables and a report.

namespace zot {

// program: how the program was called (for --print-commands); argv[0] is "batch".
int RunBatch(const char* program, int argc, const char* const* argv);

}  // namespace zot
