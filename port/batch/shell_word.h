#pragma once
// Words of command lines that the batch prints or writes into job scripts, for a POSIX
// shell to read back unchanged.
#include <string>

namespace zot {

// Bare when it is plainly safe, otherwise in single quotes, with each single quote closed,
// escaped and opened again.
std::string ShellWord(const std::string& word);

}  // namespace zot
