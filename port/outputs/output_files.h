#pragma once
// Writing the run's files: each is written to a temporary name beside its target and
// renamed, so it is whole or absent. The text screen as text, and the numbered files of a
// display's keys. (Reading a file whole: port/text/input_file.h.)
#include <optional>
#include <string>
#include <string_view>

namespace zot {

// A file that would grow past the file size limit (ulimit -f) fails to be written, with
// "File too large", instead of the SIGXFSZ that ends the program silently: the program
// says so and removes its temporary file as for a full disk.
void FailWritesPastTheFileSizeLimit();

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// For files written bit by bit: the temporary name beside the target, and putting the
// finished file in place (or, when writing failed, removing it). fault is 0 when the
// temporary file was written and closed whole, otherwise the errno of what failed first
// (kFaultUntold when nothing tells why); error is "cannot write PATH: why".
constexpr int kFaultUntold = -1;
std::string TemporaryPathFor(const std::string& path);
bool PutInPlace(const std::string& temporary, const std::string& path, int fault,
                std::string& error);
// The errno of a write or close that did not succeed, kFaultUntold when it set none.
int WriteFault();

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
