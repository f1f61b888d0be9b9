#include "port/outputs/lineage_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <string_view>
#include <vector>

#include "port/outputs/zotling_book.h"

namespace zot {

namespace {
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// The bytes at an offset of the file, read or written whole by transfer (pread or pwrite);
// 0 or the fault.
template <typename Byte, typename Transfer>
int WholeAt(int fd, std::span<Byte> bytes, long long at, Transfer transfer) {
  for (std::size_t done = 0; done < bytes.size();) {
    errno = 0;
    const ssize_t moved = transfer(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(at + static_cast<long long>(done)));
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return WriteFault();
    done += static_cast<std::size_t>(moved);
  }
  return 0;
}

int ReadAt(int fd, std::span<char> bytes, long long at) { return WholeAt(fd, bytes, at, pread); }

int WriteAt(int fd, std::string_view bytes, long long at) {
  return WholeAt(fd, std::span(bytes.data(), bytes.size()), at, pwrite);
}
}  // namespace

bool WriteLineageFile(const ZotlingBook* book, const std::string& path, std::string& error) {
  LineageFile file(path);
  if (book != nullptr) file.UseZotlingBook(*book, {});
  return file.Finish(error);
}

LineageFile::~LineageFile() {
  if (fd_ >= 0) close(fd_);
}

bool LineageFile::Start(std::string& error) {
  return freeing_ == nullptr || Open(error);  // else written at the end
}

bool LineageFile::Open(std::string& error) {
  fd_ = file_.Open(error);
  if (fd_ < 0) return false;
  piece_ = kLineageHeader;
  piece_.reserve(kPieceBytes + 256);
  return true;
}

void LineageFile::Write() {
  if (fault_ == 0) fault_ = WriteAll(fd_, piece_);
  written_ += static_cast<long long>(piece_.size());
  piece_.clear();
}

// The old blocks' rows join the piece, which is written once it is a mebibyte; a Zotling
// still alive there leaves a gap.
void LineageFile::FrameBoundary(long long /*framesBegun*/) {
  if (fd_ < 0 || fault_ != 0) return;
  const int end = freeing_->OldLivesEnd();
  if (next_ >= end) return;
  for (; next_ < end; ++next_) {
    if (freeing_->Settled(*freeing_->Life(next_))) {
      freeing_->AppendLineageRows(piece_, next_, std::string::npos, next_ + 1);
    } else {
      gaps_.push_back({next_, written_ + static_cast<long long>(piece_.size())});
    }
  }
  freeing_->Forget(end);
  if (piece_.size() >= kPieceBytes) Write();
}

// The gaps' rows, as of the end, go in at their places, from the last one back: the bytes
// after each gap move up by the rows that go in at it and before it.
int LineageFile::FillGaps() {
  std::vector<std::string> rows;
  long long shift = 0;
  for (const Gap& gap : gaps_) {
    rows.emplace_back();
    book_->AppendLineageRows(rows.back(), gap.id, std::string::npos, gap.id + 1);
    shift += static_cast<long long>(rows.back().size());
  }
  std::vector<char> bytes(kPieceBytes);
  long long end = written_;
  for (std::size_t i = gaps_.size(); i-- > 0;) {
    for (long long from = end; from > gaps_[i].at;) {
      const auto size = static_cast<std::size_t>(
          std::min<long long>(static_cast<long long>(bytes.size()), from - gaps_[i].at));
      from -= static_cast<long long>(size);
      if (const int fault = ReadAt(fd_, {bytes.data(), size}, from)) return fault;
      if (const int fault = WriteAt(fd_, {bytes.data(), size}, from + shift)) return fault;
    }
    shift -= static_cast<long long>(rows[i].size());
    if (const int fault = WriteAt(fd_, rows[i], gaps_[i].at + shift)) return fault;
    end = gaps_[i].at;
  }
  return 0;
}

bool LineageFile::Finish(std::string& error) {
  if (book_ == nullptr) return WriteFileAtomically(path_, "", error);
  if (freeing_ == nullptr && !Open(error)) return false;  // the book kept whole: written now
  if (fd_ < 0) return true;                               // never started
  for (int next = next_; next != 0 && fault_ == 0;) {
    next = book_->AppendLineageRows(piece_, next, kPieceBytes);
    Write();
  }
  if (fault_ == 0 && !gaps_.empty()) fault_ = FillGaps();
  errno = 0;
  if (close(fd_) != 0 && fault_ == 0) fault_ = WriteFault();
  fd_ = -1;
  return file_.PutInPlace(fault_, error);
}

}  // namespace zot
