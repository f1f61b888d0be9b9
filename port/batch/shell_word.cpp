/*
 * Quotes words for a POSIX shell and finds those that cannot stay on one line.
 */
#include "port/batch/shell_word.h"

#include <algorithm>

namespace zot {

std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789-_./,:=+@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  // it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool HasControlCharacter(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up, as in UTF-8 text, would be negative and pass for
    // control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace zot
