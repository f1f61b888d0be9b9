#pragma once
// A whole number written out in full in decimal digits, as the program's texts give them (key
// scripts, replays, seed lists, rules, the figures' CSV, a state's version, the page's
// address): '-' first for a negative number, and no '+', no blanks, nothing after.
#include <charconv>
#include <optional>
#include <string_view>

namespace zot {

// The number, signed; nullopt for another text, or for a number beyond T.
template <typename T = long long>
std::optional<T> SignedWholeNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [last, problem] = std::from_chars(text.data(), end, value);
  if (problem != std::errc() || last != end) return std::nullopt;
  return value;
}

// The number without a sign, at most highest.
template <typename T>
std::optional<T> WholeNumber(std::string_view text, T highest) {
  if (text.starts_with('-')) return std::nullopt;  // "-0" too
  const auto value = SignedWholeNumber<T>(text);
  if (!value || *value > highest) return std::nullopt;
  return value;
}

// Whether the text is a signed whole number of any size: "-18446744073709551616".
inline bool IsSignedWholeNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace zot
