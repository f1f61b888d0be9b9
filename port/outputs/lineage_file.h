#pragma once
// --lineage: the id book's rows, by number, to a temporary file beside the target put in
// place at the end, so that the file is whole or absent and its text is never held whole in
// memory. In a session that can go back in its history, any life may come back and the
// rows are written at the end, a piece at a time. In one that never goes back, the book's
// old blocks of lives are written as the run goes and freed: the row of a Zotling still
// alive there is left out, its place in the file noted, and the book keeps its life aside;
// at the end those rows go in at their places, the bytes after each moved up in the file.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "port/outputs/output_files.h"
#include "port/outputs/run_output.h"

namespace zot {

class ZotlingBook;

// With no book, an empty file.
bool WriteLineageFile(const ZotlingBook* book, const std::string& path, std::string& error);

class LineageFile final : public RunOutput {
 public:
  explicit LineageFile(std::string path) : path_(std::move(path)), file_(path_) {}
  ~LineageFile() override;
  LineageFile(const LineageFile&) = delete;
  LineageFile& operator=(const LineageFile&) = delete;

  bool WantsZotlingBook() const override { return true; }
  void UseZotlingBook(const ZotlingBook& book, ZotlingReader /*read*/) override { book_ = &book; }
  void SessionNeverGoesBack(ZotlingBook& book) override { freeing_ = &book; }
  bool Start(std::string& error) override;
  void FrameBoundary(long long framesBegun) override;
  bool Failed() const override { return fault_ != 0; }
  bool Finish(std::string& error) override;

 private:
  bool Open(std::string& error);  // the temporary file, its header in the piece
  void Write();
  int FillGaps();

  std::string path_;
  StreamedFile file_;
  const ZotlingBook* book_ = nullptr;
  ZotlingBook* freeing_ = nullptr;  // the book, when the rows are streamed
  int fd_ = -1;
  int fault_ = 0;
  // A row left out, the life still going: its number, and the bytes of the file before it.
  struct Gap {
    int id;
    long long at;
  };

  std::string piece_;      // the rows not written yet
  long long written_ = 0;  // the bytes written before the piece
  int next_ = 1;           // the number of the first row not in the piece
  std::vector<Gap> gaps_;  // by number
};

}  // namespace zot
