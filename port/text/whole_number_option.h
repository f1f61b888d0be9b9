#pragma once
// The check of a whole-number option of the command lines: the number in decimal digits, as
// the port's texts give whole numbers (common/whole_number.h), within its range. CLI11 alone would
// read 0x10 as sixteen and 010 as eight, the way C reads hexadecimal and octal, and take a
// sign or blanks around the digits; these are refused as any other word that is no number in
// the range is, with CLI11's own message for it.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/whole_number.h"

namespace zot {

// The number as a whole-number option takes it: decimal digits without a leading zero,
// lowest to highest.
template <typename T>
std::optional<T> OptionWholeNumber(std::string_view text, T lowest, T highest) {
  const auto value = WholeNumber<T>(text, highest);
  const bool leadingZero = text.size() > 1 && text[0] == '0';  // an octal number to C
  if (!value || leadingZero || *value < lowest) return std::nullopt;
  return value;
}

template <typename T>
CLI::Validator WholeNumberIn(T lowest, T highest) {
  return CLI::Validator(
      [lowest, highest](std::string& text) -> std::string {
        if (OptionWholeNumber<T>(text, lowest, highest)) return {};
        return "Value " + text + " not in range " + std::to_string(lowest) + " to " +
               std::to_string(highest);
      },
      "");
}

}  // namespace zot
