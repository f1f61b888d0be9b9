#include "port/outputs/zotling_rows.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "port/outputs/output_files.h"
#include "port/outputs/zotling_book.h"

namespace zot {

namespace {
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// The longest 64-bit number takes 20 characters with its sign, so 24 always suffice.
void Append(std::string& text, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}
}  // namespace

ZotlingRows::ZotlingRows(std::string path, long long every)
    : file_(std::move(path)), every_(every < 1 ? 1 : every) {}

ZotlingRows::~ZotlingRows() {
  if (fd_ >= 0) close(fd_);
}

std::string ZotlingRowsHeader() {
  std::string header = "frame,id,slot";
  for (const char* name : kZotlingFieldNames) {
    header += ',';
    header += name;
  }
  header += '\n';
  return header;
}

void AppendZotlingRows(std::string& text, long long framesBegun, const ZotlingBook& book,
                       const LiveZotlings& live) {
  for (std::size_t i = 0; i < live.slots.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    Append(text, framesBegun);
    text += ',';
    Append(text, book.IdOfSlot(slot));
    text += ',';
    Append(text, slot);
    for (const std::int16_t value : live.slots[i]) {
      text += ',';
      Append(text, value);
    }
    text += '\n';
  }
}

bool ZotlingRows::Start(std::string& error) {
  fd_ = file_.Open(error);
  if (fd_ < 0) return false;
  buffer_ = ZotlingRowsHeader();
  written_ = static_cast<long long>(buffer_.size());
  return true;
}

void ZotlingRows::Flush() {
  if (fd_ < 0 || fault_ != 0) return;
  fault_ = WriteAll(fd_, buffer_);
  if (fault_ == 0) buffer_.clear();
}

void ZotlingRows::FrameEnded(long long framesBegun, const FrameFigures* /*figures*/) {
  if (fd_ < 0 || fault_ != 0 || book_ == nullptr || framesBegun % every_ != 0) return;
  frameStarts_.emplace_back(framesBegun, written_);
  live_.slots.clear();
  if (read_ != nullptr) read_(live_);
  const std::size_t before = buffer_.size();
  AppendZotlingRows(buffer_, framesBegun, *book_, live_);
  written_ += static_cast<long long>(buffer_.size() - before);
  if (buffer_.size() >= kFlushBytes) Flush();
}

void ZotlingRows::DropFramesAfter(long long framesBegun) {
  std::size_t keep = frameStarts_.size();
  while (keep > 0 && frameStarts_[keep - 1].first > framesBegun) --keep;
  if (keep == frameStarts_.size() || fd_ < 0 || fault_ != 0) return;
  const long long end = frameStarts_[keep].second;
  frameStarts_.resize(keep);
  // The offset may lie in bytes still buffered; they must reach the file before it is cut there.
  Flush();
  if (fault_ != 0) return;
  errno = 0;
  if (ftruncate(fd_, end) != 0 || lseek(fd_, end, SEEK_SET) != end) {
    fault_ = WriteFault();
    return;
  }
  written_ = end;
}

bool ZotlingRows::Finish(std::string& error) {
  if (fd_ < 0) return true;
  Flush();
  errno = 0;
  if (close(fd_) != 0 && fault_ == 0) fault_ = WriteFault();
  fd_ = -1;
  return file_.PutInPlace(fault_, error);
}

}  // namespace zot
