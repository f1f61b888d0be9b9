#pragma once
// Reading a file whole: the files a command line names (rules files, replays, states) and
// the batch's own files of its runs.
#include <cstdint>
#include <optional>
#include <string>

namespace zot {

// Why a file could not be read whole.
enum class ReadFault { Missing, NotAFile, TooLarge, Unreadable };
// The bytes of a regular file of at most maxBytes; nullopt with the fault otherwise.
std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t maxBytes,
                                         ReadFault& fault);
// Why a file of one kind ("a replay") could not be read, as a message says it: "no such
// file", "too large for a replay", "cannot be read".
std::string ReadFaultText(ReadFault fault, const std::string& kind);
// The same for a file the command line names, of one kind: nullopt with why in error.
std::optional<std::string> ReadInputFile(const std::string& path, std::uintmax_t maxBytes,
                                         const std::string& kind, std::string& error);

}  // namespace zot
