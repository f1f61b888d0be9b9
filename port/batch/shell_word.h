#pragma once
// Words of command lines that the batch prints or writes into job scripts, for a POSIX
// shell to read back unchanged.
#include <string>
#include <string_view>

namespace zot {

// Bare when it is plainly safe, otherwise in single quotes, with each single quote closed,
// escaped and opened again.
std::string ShellWord(const std::string& word);

// Whether the word holds a control character, a line feed among them: single quotes keep
// it, but only by breaking the line, and a POSIX shell has no quoting that writes it on one.
bool HasControlCharacter(std::string_view word);

}  // namespace zot
