#include "gfx/json_parse.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "gfx/rules.h"

namespace zot {

namespace {
// The library's own tree builder, with the format's limits checked at each step: returning
// false stops the parse there.
template <typename Json>
class LimitedParser {
 public:
  using String = typename Json::string_t;
  using Binary = typename Json::binary_t;

  // The false turns off the builder's exceptions, so that a syntax error comes back as a false
  // result. The builder writes into root, which must outlive the parser.
  LimitedParser(Json& root, int maxDepth) : tree_(root, false), maxDepth_(maxDepth) {}
  const std::string& fault() const { return fault_; }

  bool null() { return tree_.null(); }
  bool boolean(bool value) { return tree_.boolean(value); }
  bool number_integer(typename Json::number_integer_t value) { return tree_.number_integer(value); }
  bool number_unsigned(typename Json::number_unsigned_t value) {
    return tree_.number_unsigned(value);
  }
  bool number_float(typename Json::number_float_t value, const String& token) {
    return tree_.number_float(value, token);
  }
  bool string(String& value) { return tree_.string(value); }
  bool binary(Binary& value) { return tree_.binary(value); }
  bool start_object(std::size_t size) {
    objects_.emplace_back();
    return Deeper() && tree_.start_object(size);
  }
  bool key(String& name) {
    if (!objects_.back().insert(name).second) {
      fault_ = OneLineText(name) + " is given twice";
      return false;
    }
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
    return tree_.parse_error(at, token, problem);
  }

 private:
  // Counts arrays and objects alike, before the builder adds the new one. With maxDepth_ 1, {"a":
  // []} fails at the array, which brings depth_ to 2.
  bool Deeper() {
    if (++depth_ <= maxDepth_) return true;
    fault_ = "arrays and objects nested more than " + std::to_string(maxDepth_) + " deep";
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> tree_;
  const int maxDepth_;
  int depth_ = 0;
  std::vector<std::set<String>> objects_;  // the keys of each object open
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
std::string JsonExcerpt(const Json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return OneLineText(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

#define ZOT_JSON_PARSE_FOR(Json)                                                        \
  template std::optional<Json> ParseJson<Json>(std::string_view, int, std::string_view, \
                                               std::string&);                           \
  template std::string JsonExcerpt<Json>(const Json&);
ZOT_JSON_PARSE_FOR(nlohmann::json)
ZOT_JSON_PARSE_FOR(nlohmann::ordered_json)
#undef ZOT_JSON_PARSE_FOR

}  // namespace zot
