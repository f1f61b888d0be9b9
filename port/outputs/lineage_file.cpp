#include "port/outputs/lineage_file.h"

#include <unistd.h>

#include <cerrno>

#include "port/outputs/output_files.h"
#include "port/outputs/zotling_book.h"

namespace zot {

namespace {
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
}  // namespace

bool WriteLineageFile(const ZotlingBook* book, const std::string& path, std::string& error) {
  if (book == nullptr) return WriteFileAtomically(path, "", error);
  StreamedFile file(path);
  const int fd = file.Open(error);
  if (fd < 0) return false;
  std::string piece(kLineageHeader);
  piece.reserve(kPieceBytes + 256);
  int fault = 0;
  for (int next = 1; next != 0 && fault == 0;) {
    next = book->AppendLineageRows(piece, next, kPieceBytes);
    fault = WriteAll(fd, piece);
    piece.clear();
  }
  errno = 0;
  if (close(fd) != 0 && fault == 0) fault = WriteFault();
  return file.PutInPlace(fault, error);
}

}  // namespace zot
