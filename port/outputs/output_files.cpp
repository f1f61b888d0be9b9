/*
 * Writes whole files by way of a temporary one that is renamed over its target, finds the numbered
 * files in the working directory, and turns the text screen into UTF-8. WriteFileAtomically opens,
 * writes and closes, keeping the first fault; PutInPlace then renames or removes, and makes the
 * message. Callers that write a file bit by bit can use the same steps one at a time.
 */
#include "port/outputs/output_files.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/codepage852.h"
#include "gfx/console.h"

namespace zot {

void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

std::string TemporaryPathFor(const std::string& path) {
  // In the target's own directory, since rename does not cross file systems; the process number
  // keeps two running programs from sharing one temporary file.
  return path + ".tmp-" + std::to_string(getpid());
}

int WriteFault() { return errno != 0 ? errno : kFaultUntold; }

bool PutInPlace(const std::string& temporary, const std::string& path, int fault,
                std::string& error) {
  if (fault == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) fault = WriteFault();
  if (fault == 0) return true;
  error = "cannot write " + path +
          (fault != kFaultUntold ? ": " + std::string(std::strerror(fault)) : "");
  // Reached on a failed write as well as a failed rename; an older file at path stays as it was.
  std::remove(temporary.c_str());
  return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string temporary = TemporaryPathFor(path);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // Cleared so that WriteFault does not report an errno left over from an earlier call.
  errno = 0;
  int fault = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? 0 : WriteFault();
  // Closing writes what the stream still holds: a full disk may show only here.
  if (std::fclose(file) != 0 && fault == 0) fault = WriteFault();
  return PutInPlace(temporary, path, fault, error);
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
  for (const TextCell& cell : Console.cells[static_cast<std::size_t>(row)]) {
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
