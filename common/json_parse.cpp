#include "common/json_parse.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "common/rules.h"
#include "common/whole_number.h"

namespace zot {

namespace {
// The binary values' subtype that holds a whole number's digits.
constexpr std::uint8_t kDigitsSubtype = 'Z';

template <typename Json>
bool IsDigits(const Json& value) {
  return value.is_binary() && value.get_binary().has_subtype() &&
         value.get_binary().subtype() == kDigitsSubtype;
}

// The library's own tree builder, with the format's limits checked at each step: returning
// false stops the parse there.
template <typename Json>
class LimitedParser {
 public:
  using String = typename Json::string_t;
  using Binary = typename Json::binary_t;

  LimitedParser(Json& root, int maxDepth) : tree_(root, false), maxDepth_(maxDepth) {}
  const std::string& fault() const { return fault_; }

  bool null() { return tree_.null(); }
  bool boolean(bool value) { return tree_.boolean(value); }
  bool number_integer(typename Json::number_integer_t value) { return tree_.number_integer(value); }
  bool number_unsigned(typename Json::number_unsigned_t value) {
    return tree_.number_unsigned(value);
  }
  bool number_float(typename Json::number_float_t value, const String& token) {
    if (!IsSignedWholeNumber(token)) return tree_.number_float(value, token);
    Binary digits(typename Binary::container_type(token.begin(), token.end()), kDigitsSubtype);
    return tree_.binary(digits);
  }
  bool string(String& value) { return tree_.string(value); }
  bool binary(Binary& value) { return tree_.binary(value); }
  bool start_object(std::size_t size) {
    objects_.emplace_back();
    return Deeper() && tree_.start_object(size);
  }
  bool key(String& name) {
    OpenObject& object = objects_.back();
    const auto [at, first] = object.keys.insert(name);
    if (!first) {
      fault_ = OneLineText(name) + " is given twice";
      return false;
    }
    object.last = &*at;
    return tree_.key(name);
  }
  bool end_object() {
    objects_.pop_back();
    --depth_;
    return tree_.end_object();
  }
  bool start_array(std::size_t size) { return Deeper() && tree_.start_array(size); }
  bool end_array() {
    --depth_;
    return tree_.end_array();
  }
  template <typename Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& problem) {
    // A whole number whose fraction the library finds infinite, of some 309 digits and more,
    // ends the parse: named under the key it is of, if any.
    if (problem.id == 406 && IsSignedWholeNumber(token)) {
      const String* key = objects_.empty() ? nullptr : objects_.back().last;
      fault_ = (key != nullptr ? OneLineText(*key) + ": " : "") + OneLineText(token) +
               " is beyond every range";
    }
    return tree_.parse_error(at, token, problem);
  }

 private:
  bool Deeper() {
    if (++depth_ <= maxDepth_) return true;
    fault_ = "arrays and objects nested more than " + std::to_string(maxDepth_) + " deep";
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> tree_;
  const int maxDepth_;
  int depth_ = 0;
  struct OpenObject {
    std::set<String> keys;
    const String* last = nullptr;
  };
  std::vector<OpenObject> objects_;
  std::string fault_;
};
}  // namespace

template <typename Json>
std::optional<Json> ParseJson(std::string_view text, int maxDepth, std::string_view notJson,
                              std::string& error) {
  Json root;
  LimitedParser<Json> parser(root, maxDepth);
  if (Json::sax_parse(text, &parser)) return root;
  error = parser.fault().empty() ? std::string(notJson) : parser.fault();
  return std::nullopt;
}

template <typename Json>
bool IsWholeNumber(const Json& value) {
  return value.is_number_integer() || IsDigits(value);
}

template <typename Json>
bool IsWholeNumberIn(const Json& value, long long low, long long high) {
  if (value.is_number_unsigned()) {
    // Taken as signed, one of 2^63 and above would wrap to a negative number.
    const auto number = value.template get<std::uint64_t>();
    return high >= 0 && number <= static_cast<std::uint64_t>(high) &&
           (low <= 0 || number >= static_cast<std::uint64_t>(low));
  }
  if (!value.is_number_integer()) return false;
  const auto number = value.template get<std::int64_t>();
  return number >= low && number <= high;
}

template <typename Json>
std::optional<std::string> WholeNumberDigits(const Json& value) {
  if (value.is_number_unsigned()) return std::to_string(value.template get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.template get<std::int64_t>());
  if (!IsDigits(value)) return std::nullopt;
  const auto& digits = value.get_binary();
  return std::string(digits.begin(), digits.end());
}

template <typename Json>
std::string JsonExcerpt(const Json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  if (const auto digits = WholeNumberDigits(value)) return OneLineText(*digits);
  return OneLineText(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

#define ZOT_JSON_PARSE_FOR(Json)                                                        \
  template std::optional<Json> ParseJson<Json>(std::string_view, int, std::string_view, \
                                               std::string&);                           \
  template bool IsWholeNumber<Json>(const Json&);                                       \
  template bool IsWholeNumberIn<Json>(const Json&, long long, long long);               \
  template std::optional<std::string> WholeNumberDigits<Json>(const Json&);             \
  template std::string JsonExcerpt<Json>(const Json&);
ZOT_JSON_PARSE_FOR(nlohmann::json)
ZOT_JSON_PARSE_FOR(nlohmann::ordered_json)
#undef ZOT_JSON_PARSE_FOR

}  // namespace zot
