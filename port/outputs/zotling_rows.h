#pragma once
// --zotlings: one CSV row for each live Zotling, in slot order, at the end of every frame
// whose number is a multiple of N: the frame, its number in the id book, its slot, then its
// slot fields under the dump's names. Streamed to a StreamedFile (a new branch of the
// history takes back the rows of the frames it drops) and put in place at the end.
#include <string>
#include <utility>
#include <vector>

#include "port/outputs/output_files.h"
#include "port/outputs/run_output.h"

namespace zot {

// The header line, "frame,id,slot," and the fields' names.
std::string ZotlingRowsHeader();
// The rows of the live Zotlings at the end of a frame, with their numbers in the book.
void AppendZotlingRows(std::string& text, long long framesBegun, const ZotlingBook& book,
                       const LiveZotlings& live);

class ZotlingRows final : public RunOutput {
 public:
  ZotlingRows(std::string path, long long every);
  ~ZotlingRows() override;
  ZotlingRows(const ZotlingRows&) = delete;
  ZotlingRows& operator=(const ZotlingRows&) = delete;

  bool Start(std::string& error) override;
  bool WantsFrameEnds() const override { return true; }
  bool WantsZotlingBook() const override { return true; }
  void UseZotlingBook(const ZotlingBook& book, ZotlingReader read) override {
    book_ = &book;
    read_ = read;
  }
  void FrameEnded(long long framesBegun, const FrameFigures* figures) override;
  bool Failed() const override { return fault_ != 0; }
  void DropFramesAfter(long long framesBegun) override;
  bool Finish(std::string& error) override;

 private:
  void Flush();

  StreamedFile file_;
  long long every_;
  int fd_ = -1;
  int fault_ = 0;
  std::string buffer_;
  long long written_ = 0;  // bytes in the file and the buffer
  // The frames written, each with the bytes before its rows.
  std::vector<std::pair<long long, long long>> frameStarts_;
  const ZotlingBook* book_ = nullptr;
  ZotlingReader read_ = nullptr;
  LiveZotlings live_;
};

}  // namespace zot
