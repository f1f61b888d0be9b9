/*
 * Joins a table of exit codes and a note into one sentence, then wraps it for the help.
 */
#include "port/text/exit_codes.h"

namespace zot {

std::string ExitCodesHelp(std::span<const ExitCodeMeaning> codes, std::string_view note) {
  std::string text = "Exit codes:";
  for (const ExitCodeMeaning& code : codes) {
    // The address picks out the first entry, so a comma goes only before later ones.
    text += (&code == codes.data() ? " " : ", ") + std::to_string(code.code) + " ";
    text += code.meaning;
  }
  text += note;
  text += '.';
  // Words wrapped at the blanks, each line as full as it can be.
  std::string lines, line;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    const std::string_view word = std::string_view(text).substr(start, blank - start);
    // The 1 is the joining blank. An empty line takes a word of whatever length.
    if (!line.empty() && line.size() + 1 + word.size() > kExitCodesHelpWidth) {
      lines += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    start = blank + 1;
  }
  return lines + line + '\n';
}

}  // namespace zot
