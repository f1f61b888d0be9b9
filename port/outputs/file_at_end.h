#pragma once
// An output written once, when the run ends, however it ends: the screenshot, the text
// screen, the dump, the replay.
#include <functional>
#include <string>
#include <utility>

#include "port/outputs/run_output.h"

namespace zot {

class FileAtEnd final : public RunOutput {
 public:
  // Writes the file at the path; false with a message.
  using Writer = std::function<bool(const std::string& path, std::string& error)>;
  FileAtEnd(std::string path, Writer write) : path_(std::move(path)), write_(std::move(write)) {}
  bool Finish(std::string& error) override { return write_(path_, error); }

 private:
  std::string path_;
  Writer write_;
};

}  // namespace zot
