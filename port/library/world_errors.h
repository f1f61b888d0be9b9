#pragma once
// What a world's calls throw: the caller's input refused, in the command line's words for
// the same fault; a world whose program has ended; a file that could not be written.
#include <stdexcept>
#include <string>

namespace zot {

class WorldInputError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class WorldEndedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A second world while another lives: the program's state is still the process's.
class OneWorldAtATime : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WorldWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zot
