#include "port/text/input_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zot {

std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t maxBytes,
                                         ReadFault& fault) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    fault = ReadFault::Missing;
  } else if (!fs::is_regular_file(path, ec)) {
    fault = ReadFault::NotAFile;
  } else if (fs::file_size(path, ec) > maxBytes || ec) {
    // The size is asked for first, so ec is fresh when tested; a size that cannot be had also
    // counts as TooLarge.
    fault = ReadFault::TooLarge;
  } else {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed and ends as Unreadable.
    if (in || in.eof()) return bytes;
    fault = ReadFault::Unreadable;
  }
  return std::nullopt;
}

std::string ReadFaultText(ReadFault fault, const std::string& kind) {
  return fault == ReadFault::TooLarge     ? "too large for " + kind
         : fault == ReadFault::Unreadable ? "cannot be read"
                                          : "no such file";
}

std::optional<std::string> ReadInputFile(const std::string& path, std::uintmax_t maxBytes,
                                         const std::string& kind, std::string& error) {
  ReadFault fault{};
  auto text = ReadWholeFile(path, maxBytes, fault);
  if (!text) error = ReadFaultText(fault, kind);
  return text;
}

}  // namespace zot
