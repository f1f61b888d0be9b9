#pragma once
// Writing the run's files. A regular file, or a name that is none yet, is written to a
// temporary name beside it and renamed, so it is whole or absent; through symbolic links
// that is the file at their end, and the links stay. A device or a named pipe that exists
// is written directly, as tee writes one, and never replaced; a folder or a socket cannot
// be written. The text screen as text, and the numbered files of a display's keys.
// (Reading a file whole: port/text/input_file.h.)
#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zot {

// A file that would grow past the file size limit (ulimit -f) fails to be written, with
// "File too large", instead of the SIGXFSZ that ends the program silently: the program
// says so and removes its temporary file as for a full disk.
void FailWritesPastTheFileSizeLimit();

// The file an output's path names, the same for every path to it (through links, ./ and
// ..): an existing file's device and inode, or for a name that is none yet its folder's,
// and the name.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;
  bool operator==(const FileIdentity&) const = default;
};

// How an output's path is written.
struct OutputTarget {
  bool direct = false;    // a device or a named pipe, written as it is
  std::string file;       // the path written: the path given, the links at its end followed
  FileIdentity identity;  // when the file or its folder exists
};
// How path is written, or nothing, with why it cannot be: "P is a folder", "P is a socket".
std::optional<OutputTarget> FindOutputTarget(const std::string& path, std::string& problem);

// An output of a command line: what names it there ("--dump") and its path, empty when not
// asked for.
struct NamedOutput {
  std::string_view what;
  std::string path;
};
// The first fault of a command line's outputs, as its refusal says it: one that cannot be
// written ("cannot write P: folder D does not exist"), or two that name one file ("--dump x
// and --lineage ./x name the same file").
std::optional<std::string> OutputsProblem(std::span<const NamedOutput> outputs);

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// fault, as the writers of files keep it: 0 when everything was written and closed whole,
// otherwise the errno of what failed first (kFaultUntold when nothing tells why).
constexpr int kFaultUntold = -1;
// The errno of a write or close that did not succeed, kFaultUntold when it set none.
int WriteFault();
// Writes the bytes whole to a descriptor, as many writes as it takes; 0 or the fault.
int WriteAll(int fd, std::string_view bytes);

// A file written bit by bit as the run goes, which its writer may read back and cut: a
// temporary file beside the file the path names, renamed over it at the end; for a device
// or a named pipe, which cannot take bytes back, an unnamed file of the temporary folder
// whose bytes are written into it at the end.
class StreamedFile {
 public:
  explicit StreamedFile(std::string path);
  ~StreamedFile();  // a file not put in place is removed
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  const std::string& Path() const { return path_; }
  // A descriptor open for reading and writing, which the writer closes once it has written
  // (a stream made of it may close it); -1 with "cannot write P: why".
  int Open(std::string& error);
  // Once the writer has closed the descriptor: puts the file in place when fault is 0,
  // otherwise throws it away; false with "cannot write P: why".
  bool PutInPlace(int fault, std::string& error);

 private:
  std::string path_;
  OutputTarget target_;
  std::string temporary_;  // beside the target, until it is renamed or removed
  int scratch_ = -1;       // for a device or a pipe: the unnamed file, a descriptor of its own
};

// Numbered files in the working directory, for the files a display's keys save:
// zotlings-0001 and on, then the ending (".png", ".state.png").
std::string NumberedFileName(int number, const std::string& ending);
// The first number without a file.
std::string FirstFreeNumberedFile(const std::string& ending);
// The file of the highest number from 1 on without a gap; nothing when there is not one.
std::optional<std::string> NewestNumberedFile(const std::string& ending);

// The 25 rows of the text screen as UTF-8, trailing blanks cut.
std::string TextScreenAsUtf8();
// One row of the text screen, 0 at the top, without its trailing blanks.
std::string TextRowAsUtf8(int row);

}  // namespace zot
