#pragma once
// The JSON text of one of the program's files, parsed for the format it holds, and the whole
// numbers of its values, of any size.
//
// Each format nests its arrays and objects a known depth, and the parse stops at a deeper
// one: the library copies, compares and writes out a value recursively, and a text of a few
// KB nested 100,000 deep would overflow the stack. It stops at a key given twice in one
// object too, where the library would keep the last.
//
// The library reads a whole number beyond 64 bits as a fraction, which loses its digits: the
// parse keeps it as a binary value (which JSON text never gives) holding its digits, so that
// the checks below take it for a whole number out of every range, and a message names it as
// it was written.
#include <optional>
#include <string>
#include <string_view>

namespace zot {

// The value of text, in a format whose arrays and objects nest at most maxDepth deep (1: an
// object or array of plain values); nullopt with the fault in error: notJson when the text is
// not JSON, or that its arrays and objects nest deeper, or a key that an object gives twice.
// Json is nlohmann::json or nlohmann::ordered_json.
template <typename Json>
std::optional<Json> ParseJson(std::string_view text, int maxDepth, std::string_view notJson,
                              std::string& error);

// Whether the value is a whole number, of any size.
template <typename Json>
bool IsWholeNumber(const Json& value);
// Whether the value is a whole number from low to high.
template <typename Json>
bool IsWholeNumberIn(const Json& value, long long low, long long high);
// A whole number's digits as written ("-80", "18446744073709551616"); nullopt for another value.
template <typename Json>
std::optional<std::string> WholeNumberDigits(const Json& value);
// The value as a message quotes it: a plain value as JSON writes it, on one line and cut
// short; an array or an object by its kind alone.
template <typename Json>
std::string JsonExcerpt(const Json& value);

}  // namespace zot
