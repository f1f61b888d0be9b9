#include "port/outputs/lineage_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "port/outputs/output_files.h"
#include "port/outputs/zotling_book.h"

namespace zot {

namespace {
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// 0 when every byte is written, otherwise the fault.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    errno = 0;
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote <= 0) {
      if (wrote < 0 && errno == EINTR) continue;
      return WriteFault();
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}
}  // namespace

bool WriteLineageFile(const ZotlingBook* book, const std::string& path, std::string& error) {
  if (book == nullptr) return WriteFileAtomically(path, "", error);
  const std::string temporary = TemporaryPathFor(path);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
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
  return PutInPlace(temporary, path, fault, error);
}

}  // namespace zot
