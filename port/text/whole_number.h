#pragma once
// A whole number written out in full in decimal digits, as the port's texts (key scripts,
// replays, seed lists, the page's address) give them: no sign, no blanks, nothing after.
#include <charconv>
#include <optional>
#include <string_view>

namespace zot {

template <typename T>
std::optional<T> WholeNumber(std::string_view text, T highest) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [last, problem] = std::from_chars(text.data(), end, value);
  if (text.empty() || text[0] == '-' || problem != std::errc() || last != end || value > highest) {
    return std::nullopt;
  }
  return value;
}

}  // namespace zot
