#pragma once
// The layout of a command line's --help: each option with what it takes (FILE, N,
// SCRIPT), without the parser's own notes.
#include <CLI/CLI.hpp>
#include <string>

namespace zot {

class HelpFormatter final : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_size() == 0 ? std::string() : " " + option->get_type_name();
  }
};

}  // namespace zot
