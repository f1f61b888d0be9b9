#include "port/outputs/output_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "gfx/codepage852.h"
#include "gfx/console.h"
#include "gfx/platform_world.h"

namespace zot {

namespace fs = std::filesystem;

void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {
// As many as the kernel follows itself.
constexpr int kMostLinksFollowed = 40;
constexpr std::size_t kCopyBytes = std::size_t{1} << 16;

std::string FolderOf(const std::string& path) {
  const fs::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : ".";
}

// The path with the symbolic links at its end followed (a relative target from its link's
// folder), up to the first name that is no link, or none yet; false with the fault when
// they go round.
bool FollowLinks(std::string& path, int& fault) {
  for (int links = 0;; ++links) {
    struct stat node {};
    if (lstat(path.c_str(), &node) != 0 || !S_ISLNK(node.st_mode)) return true;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (links == kMostLinksFollowed || length < 0 ||
        static_cast<std::size_t>(length) == sizeof target) {
      fault = links == kMostLinksFollowed ? ELOOP : length < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    const std::string next(target, static_cast<std::size_t>(length));
    const fs::path from(path);
    path = next.starts_with('/') || !from.has_parent_path() ? next
                                                            : (from.parent_path() / next).string();
  }
}

std::string CannotWrite(const std::string& path, int fault) {
  return "cannot write " + path +
         (fault != kFaultUntold ? ": " + std::string(std::strerror(fault)) : "");
}

// While it lives, a write to a pipe whose reader has gone fails with EPIPE in this thread,
// a fault like any other, instead of raising SIGPIPE, which would end the program with its
// other files unwritten.
class BrokenPipeAsFault {
 public:
  BrokenPipeAsFault() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &mask_);
  }
  ~BrokenPipeAsFault() {
    sigset_t pending;
    sigpending(&pending);
    if (!pendingBefore_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      sigtimedwait(&pipe_, nullptr, &now);  // the signal the writes raised, taken
    }
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }
  BrokenPipeAsFault(const BrokenPipeAsFault&) = delete;
  BrokenPipeAsFault& operator=(const BrokenPipeAsFault&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t mask_{};
  bool pendingBefore_ = false;
};

// Writes into a device or a named pipe as it is, as tee does, with write(fd); 0 or the
// fault. Opening a pipe waits for its reader.
template <typename Write>
int WriteDirectly(const std::string& path, Write write) {
  BrokenPipeAsFault held;
  errno = 0;
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return WriteFault();
  int fault = write(fd);
  errno = 0;
  if (close(fd) != 0 && fault == 0) fault = WriteFault();
  return fault;
}

// The bytes of a file from its start into a descriptor; 0 or the fault.
int CopyFile(int from, int to) {
  errno = 0;
  if (lseek(from, 0, SEEK_SET) != 0) return WriteFault();
  std::vector<char> bytes(kCopyBytes);
  for (;;) {
    errno = 0;
    const ssize_t got = read(from, bytes.data(), bytes.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return WriteFault();
    if (got == 0) return 0;
    if (const int fault = WriteAll(to, {bytes.data(), static_cast<std::size_t>(got)})) {
      return fault;
    }
  }
}

std::string TemporaryPathFor(const std::string& file) {
  return file + ".tmp-" + std::to_string(getpid());
}

// Renames the finished temporary file over the file, or when writing failed removes it;
// false with "cannot write PATH: why".
bool PutFileInPlace(const std::string& temporary, const OutputTarget& target,
                    const std::string& path, int fault, std::string& error) {
  if (fault == 0 && std::rename(temporary.c_str(), target.file.c_str()) != 0) {
    fault = WriteFault();
  }
  if (fault == 0) return true;
  error = CannotWrite(path, fault);
  std::remove(temporary.c_str());
  return false;
}
}  // namespace

std::optional<OutputTarget> FindOutputTarget(const std::string& path, std::string& problem) {
  struct stat node {};
  const bool exists = stat(path.c_str(), &node) == 0;
  if (exists && S_ISDIR(node.st_mode)) {
    problem = path + " is a folder";
    return std::nullopt;
  }
  if (exists && S_ISSOCK(node.st_mode)) {
    problem = path + " is a socket";
    return std::nullopt;
  }
  OutputTarget target{.direct = exists && !S_ISREG(node.st_mode), .file = path, .identity = {}};
  if (exists) target.identity = {node.st_dev, node.st_ino, ""};
  if (target.direct) return target;
  int fault = 0;
  if (!FollowLinks(target.file, fault)) {
    problem = std::strerror(fault);
    return std::nullopt;
  }
  struct stat file {};
  if (exists && (stat(target.file.c_str(), &file) != 0 || file.st_dev != node.st_dev ||
                 file.st_ino != node.st_ino)) {
    // A link of /proc to an open file that has lost its name: no name to write beside.
    return OutputTarget{.direct = true, .file = path, .identity = target.identity};
  }
  struct stat folder {};
  if (!exists && stat(FolderOf(target.file).c_str(), &folder) == 0) {
    target.identity = {folder.st_dev, folder.st_ino, fs::path(target.file).filename().string()};
  }
  return target;
}

std::optional<std::string> OutputsProblem(std::span<const NamedOutput> outputs) {
  std::vector<std::pair<const NamedOutput*, FileIdentity>> named;
  for (const NamedOutput& output : outputs) {
    if (output.path.empty()) continue;
    std::string problem;
    const auto target = FindOutputTarget(output.path, problem);
    if (target && !target->direct) {
      // A file is made in its folder, which must be there and take it.
      const std::string folder = FolderOf(target->file);
      std::error_code ec;
      if (!fs::is_directory(folder, ec)) {
        problem = "folder " + folder + " does not exist";
      } else if (access(folder.c_str(), W_OK) != 0) {
        problem = "folder " + folder + " is not writable";
      }
    } else if (target && access(output.path.c_str(), W_OK) != 0) {
      problem = output.path + " is not writable";
    }
    if (!problem.empty()) return "cannot write " + output.path + ": " + problem;
    for (const auto& [earlier, identity] : named) {
      if (identity == target->identity) {
        return std::string(earlier->what) + " " + earlier->path + " and " +
               std::string(output.what) + " " + output.path + " name the same file";
      }
    }
    named.emplace_back(&output, target->identity);
  }
  return std::nullopt;
}

int WriteFault() { return errno != 0 ? errno : kFaultUntold; }

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    errno = 0;
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return WriteFault();
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  std::string problem;
  const auto target = FindOutputTarget(path, problem);
  if (!target) {
    error = "cannot write " + path + ": " + problem;
    return false;
  }
  if (target->direct) {
    const int fault = WriteDirectly(target->file, [bytes](int fd) { return WriteAll(fd, bytes); });
    if (fault != 0) error = CannotWrite(path, fault);
    return fault == 0;
  }
  const std::string temporary = TemporaryPathFor(target->file);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = CannotWrite(path, errno);
    return false;
  }
  errno = 0;
  int fault = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? 0 : WriteFault();
  // Closing writes what the stream still holds: a full disk may show only here.
  if (std::fclose(file) != 0 && fault == 0) fault = WriteFault();
  return PutFileInPlace(temporary, *target, path, fault, error);
}

StreamedFile::StreamedFile(std::string path) : path_(std::move(path)) {}

StreamedFile::~StreamedFile() {
  if (scratch_ >= 0) close(scratch_);
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

int StreamedFile::Open(std::string& error) {
  std::string problem;
  auto target = FindOutputTarget(path_, problem);
  if (!target) {
    error = "cannot write " + path_ + ": " + problem;
    return -1;
  }
  target_ = std::move(*target);
  if (target_.direct) {
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    std::string name = ((ec ? fs::path("/tmp") : folder) / "zotlings-XXXXXX").string();
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      error = CannotWrite(path_, errno);
      return -1;
    }
    unlink(name.c_str());  // gone with its last descriptor, however the program ends
    scratch_ = dup(fd);
    return fd;
  }
  temporary_ = TemporaryPathFor(target_.file);
  const int fd = open(temporary_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = CannotWrite(path_, errno);
    temporary_.clear();
  }
  return fd;
}

bool StreamedFile::PutInPlace(int fault, std::string& error) {
  if (!target_.direct) {
    const bool put = PutFileInPlace(temporary_, target_, path_, fault, error);
    temporary_.clear();
    return put;
  }
  if (fault == 0) {
    fault = WriteDirectly(target_.file, [this](int fd) { return CopyFile(scratch_, fd); });
  }
  close(scratch_);
  scratch_ = -1;
  if (fault != 0) error = CannotWrite(path_, fault);
  return fault == 0;
}

std::string NumberedFileName(int number, const std::string& ending) {
  char name[32];
  std::snprintf(name, sizeof name, "zotlings-%04d", number);
  return name + ending;
}

std::string FirstFreeNumberedFile(const std::string& ending) {
  for (int number = 1;; ++number) {
    std::string name = NumberedFileName(number, ending);
    // A gap is filled: with 1 and 3 present, 2 is the first free, while NewestNumberedFile stops
    // at 1.
    if (access(name.c_str(), F_OK) != 0) return name;
  }
}

std::optional<std::string> NewestNumberedFile(const std::string& ending) {
  std::optional<std::string> newest;
  for (int number = 1;; ++number) {
    std::string name = NumberedFileName(number, ending);
    if (access(name.c_str(), F_OK) != 0) return newest;
    newest = std::move(name);
  }
}

std::string TextRowAsUtf8(int row) {
  std::string bytes;
  for (const TextCell& cell : Platform().Console.cells[static_cast<std::size_t>(row)]) {
    bytes.push_back(static_cast<char>(cell.ch));
  }
  std::string line = Cp852ToUtf8(bytes);
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

std::string TextScreenAsUtf8() {
  std::string out;
  for (int row = 0; row < kTextRows; ++row) {
    out += TextRowAsUtf8(row);
    out += '\n';
  }
  return out;
}

}  // namespace zot
