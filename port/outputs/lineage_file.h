#pragma once
// --lineage: the id book's rows written at the end, a piece at a time, to a temporary file
// beside the target and put in place, so that the file is whole or absent and its text is
// never held whole in memory.
#include <string>

namespace zot {

class ZotlingBook;

// With no book, an empty file.
bool WriteLineageFile(const ZotlingBook* book, const std::string& path, std::string& error);

}  // namespace zot
