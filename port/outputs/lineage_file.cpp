#include "port/outputs/lineage_file.h"

#include <unistd.h>

#include <cerrno>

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

LineageFile::~LineageFile() {
  if (fd_ >= 0) close(fd_);
}

bool LineageFile::Start(std::string& error) {
  if (freeing_ == nullptr) return true;  // written at the end
  fd_ = file_.Open(error);
  if (fd_ < 0) return false;
  piece_ = kLineageHeader;
  piece_.reserve(kPieceBytes + 256);
  return true;
}

void LineageFile::Write() {
  if (fault_ == 0) fault_ = WriteAll(fd_, piece_);
  piece_.clear();
}

// The rows of the lives settled since the last boundary join the piece, which is written
// once it is a mebibyte, and their lives are freed.
void LineageFile::FrameBoundary(long long /*framesBegun*/) {
  if (fd_ < 0 || fault_ != 0) return;
  const int settled = freeing_->FirstUnsettled(next_);
  while (next_ < settled) {
    const int next = freeing_->AppendLineageRows(piece_, next_, kPieceBytes, settled);
    next_ = next == 0 ? settled : next;
    if (piece_.size() >= kPieceBytes) Write();
  }
  freeing_->Forget(next_);
}

bool LineageFile::Finish(std::string& error) {
  if (freeing_ == nullptr) return WriteLineageFile(book_, path_, error);
  if (fd_ < 0) return true;  // never started
  for (int next = next_; next != 0 && fault_ == 0;) {
    next = book_->AppendLineageRows(piece_, next, kPieceBytes);
    Write();
  }
  errno = 0;
  if (close(fd_) != 0 && fault_ == 0) fault_ = WriteFault();
  fd_ = -1;
  return file_.PutInPlace(fault_, error);
}

}  // namespace zot
