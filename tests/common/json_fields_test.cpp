#include "common/json_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "common/json_parse.h"

namespace zot::testing {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonFieldsTest, EachReadNamesItsFieldAtFault) {
  struct Case {
    const char* json;
    std::function<void(JsonFields&, const Json&)> read;
    const char* error;
  };
  const Case cases[] = {
      {R"({})", [](JsonFields& f, const Json& j) { f.Number(j, "frames", 0, 9); },
       "frames is missing"},
      {R"([1])", [](JsonFields& f, const Json& j) { f.Find(j, "row"); }, "row is missing"},
      {R"({"n": 501})", [](JsonFields& f, const Json& j) { f.Number(j, "n", 0, 500); },
       "n is not a whole number from 0 to 500"},
      {R"({"n": 1.5})", [](JsonFields& f, const Json& j) { f.Number<std::int16_t>(j, "n"); },
       "n is not a whole number from -32768 to 32767"},
      {R"({"n": "7"})", [](JsonFields& f, const Json& j) { f.Number<std::uint32_t>(j, "n"); },
       "n is not a whole number from 0 to 4294967295"},
      {R"({"driver": 3})", [](JsonFields& f, const Json& j) { f.Text(j, "driver"); },
       "driver is not a text"},
      {R"({"a": [1, 2]})", [](JsonFields& f, const Json& j) { f.Array(j, "a", 3, 3); },
       "a is not an array of 3 values"},
      {R"({"a": [1, 2]})", [](JsonFields& f, const Json& j) { f.Array(j, "a", 0, 1); },
       "a is not an array of 0 to 1 values"},
      {R"({"a": {}})",
       [](JsonFields& f, const Json& j) { f.Numbers<int>(j, "a", JsonFields::kAnyLength); },
       "a is not an array of any number of values"},
      {R"({"a": [0, 256]})",
       [](JsonFields& f, const Json& j) { f.Numbers<std::uint8_t>(j, "a", 2); },
       "a holds a value outside 0 to 255"},
      {R"({"a": [0, -1]})", [](JsonFields& f, const Json& j) { f.Numbers<int>(j, "a", 2, 0, 9); },
       "a holds a value outside 0 to 9"},
      {R"({"inner": 5})",
       [](JsonFields& f, const Json& j) { f.Number(f.Object(j, "inner"), "n", 0, 1); },
       "n is missing"},
      {R"({})", [](JsonFields& f, const Json& j) { f.Number(f.Object(j, "inner"), "n", 0, 1); },
       "inner is missing"},
      // Taken as signed, 2^64 - 1 would be -1.
      {R"({"n": 18446744073709551615})",
       [](JsonFields& f, const Json& j) { f.Number<std::int16_t>(j, "n"); },
       "n is not a whole number from -32768 to 32767"},
      {R"({"a": [0, 18446744073709551615]})",
       [](JsonFields& f, const Json& j) { f.Numbers<int>(j, "a", 2, -1, 1); },
       "a holds a value outside -1 to 1"},
      {R"({"n": -1, "m": "x"})",
       [](JsonFields& f, const Json& j) {
         f.Number(j, "n", 0, 1);
         f.Text(j, "m");
         f.Fail("a fault of the reader's own");
       },
       "n is not a whole number from 0 to 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    JsonFields fields(error);
    c.read(fields, Json::parse(c.json));
    EXPECT_FALSE(fields.ok()) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
}

TEST(JsonFieldsTest, GoodFieldsReadAsTheyAreAndAFaultStopsTheReadsAfterIt) {
  const Json json = Json::parse(R"({"n": -7, "t": "VGA", "a": [3, 255], "bad": -1, "m": 4})");
  std::string error;
  JsonFields fields(error);
  EXPECT_EQ(fields.Number<std::int16_t>(json, "n"), -7);
  EXPECT_EQ(fields.Text(json, "t"), "VGA");
  EXPECT_EQ(fields.Numbers<std::uint8_t>(json, "a", 2), (std::vector<std::uint8_t>{3, 255}));
  EXPECT_TRUE(fields.ok());
  EXPECT_EQ(error, "");
  fields.Number(json, "bad", 0, 1);
  EXPECT_EQ(fields.Find(json, "m"), nullptr);
  EXPECT_EQ(fields.Number(json, "m", 2, 9), 2);
  EXPECT_FALSE(fields.ok());
}

template <typename AnyJson>
void ExpectParses(const std::string& text, int maxDepth, const std::string& fault) {
  std::string error;
  const auto json = ParseJson<AnyJson>(text, maxDepth, "not JSON", error);
  EXPECT_EQ(json.has_value(), fault.empty()) << text.substr(0, 80);
  EXPECT_EQ(error, fault) << text.substr(0, 80);
}

TEST(ParseJsonTest, RefusesNestingDeeperThanItsFormatAndAKeyTwice) {
  const std::string deep =
      "{\"frames\": " + std::string(200000, '[') + std::string(200000, ']') + ", \"RandSeed\": 1}";
  struct Case {
    std::string text;
    int maxDepth;
    std::string fault;  // empty: parsed
  };
  const Case cases[] = {
      {"[]", 1, ""},
      {"{\"a\": 1}", 1, ""},
      {"{\"a\": [1]}", 1, "arrays and objects nested more than 1 deep"},
      {"{\"a\": {\"b\": [1]}}", 3, ""},
      {"{\"a\": {\"b\": [1]}}", 2, "arrays and objects nested more than 2 deep"},
      {"[[], [[]], {}]", 3, ""},
      {deep, 4, "arrays and objects nested more than 4 deep"},
      {"{\"a\": 1, \"b\": 2, \"a\": 3}", 1, "a is given twice"},
      {"{\"a\": {\"b\": 1, \"b\": 1}}", 2, "b is given twice"},
      {"[{\"a\": 1}, {\"a\": 1}]", 2, ""},
      {"{\"a\\n\": 1, \"a\\n\": 3}", 1, "a\\x0a is given twice"},
      {"{\"a\": 1", 1, "not JSON"},
      {"1 2", 1, "not JSON"},
      // The library finds the fraction of a number this long infinite, and stops.
      {"{\"n\": -" + std::string(400, '9') + "}", 1,
       "n: -" + std::string(63, '9') + "... is beyond every range"},
  };
  for (const Case& c : cases) {
    ExpectParses<nlohmann::json>(c.text, c.maxDepth, c.fault);
    ExpectParses<nlohmann::ordered_json>(c.text, c.maxDepth, c.fault);
  }
}

TEST(ParseJsonTest, WholeNumbersOfAnySizeNeitherWrapNorLoseTheirDigits) {
  constexpr long long kLowest = std::numeric_limits<long long>::min();
  constexpr long long kHighest = std::numeric_limits<long long>::max();
  struct Case {
    const char* text;
    long long low, high;
    bool in;
    std::optional<std::string> digits;
  };
  const Case cases[] = {
      {"640", 1, 32767, true, "640"},
      {"-80", -32768, 32767, true, "-80"},
      {"0", 1, 32767, false, "0"},
      {"18446744073709551615", -32768, 32767, false, "18446744073709551615"},
      {"9223372036854775808", kLowest, kHighest, false, "9223372036854775808"},
      {"9223372036854775807", kLowest, kHighest, true, "9223372036854775807"},
      {"-9223372036854775808", kLowest, kHighest, true, "-9223372036854775808"},
      {"4294967295", 0, 4294967295, true, "4294967295"},
      {"4294967296", 0, 4294967295, false, "4294967296"},
      {"18446744073709551616", kLowest, kHighest, false, "18446744073709551616"},
      {"-123456789012345678901234567890", kLowest, kHighest, false,
       "-123456789012345678901234567890"},
      {"640.5", kLowest, kHighest, false, std::nullopt},
      {"1e2", kLowest, kHighest, false, std::nullopt},
      {"\"5\"", kLowest, kHighest, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto json = ParseJson<Json>("[" + std::string(c.text) + "]", 1, "not JSON", error);
    ASSERT_TRUE(json) << error;
    const Json& value = (*json)[0];
    EXPECT_EQ(IsWholeNumberIn(value, c.low, c.high), c.in);
    EXPECT_EQ(IsWholeNumber(value), c.digits.has_value());
    EXPECT_EQ(WholeNumberDigits(value), c.digits);
  }
}

TEST(ParseJsonTest, AMessageQuotesAValueShortAndOnOneLine) {
  const std::string many = std::string(100, 'x');
  struct Case {
    std::string text;
    std::string excerpt;
  };
  const Case cases[] = {
      {"1.5", "1.5"},
      {"null", "null"},
      {"\"a\\nb\"", "\"a\\nb\""},
      {"\"" + many + "\"", "\"" + many.substr(0, 63) + "..."},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"[1, 2]", "an array"},
      {"{}", "an object"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto json = ParseJson<Json>("[" + c.text + "]", 2, "not JSON", error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(JsonExcerpt((*json)[0]), c.excerpt) << c.text;
  }
}

}  // namespace
}  // namespace zot::testing
