#include "common/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace zot::testing {
namespace {

// Every text read three ways: signed as a long long, without a sign up to 1000, and as
// digits of any size.
TEST(WholeNumberTest, OnlyDecimalDigitsWrittenOutInFullAreNumbers) {
  struct Case {
    const char* text;
    std::optional<long long> signedNumber;
    std::optional<unsigned> unsignedNumber;
    bool digits;
  };
  for (const Case& c : {
           Case{"0", 0, 0u, true},
           Case{"640", 640, 640u, true},
           Case{"007", 7, 7u, true},
           Case{"1000", 1000, 1000u, true},
           Case{"1001", 1001, std::nullopt, true},
           Case{"-80", -80, std::nullopt, true},
           Case{"-0", 0, std::nullopt, true},
           Case{"9223372036854775808", std::nullopt, std::nullopt, true},
           Case{"-18446744073709551616", std::nullopt, std::nullopt, true},
           Case{"", std::nullopt, std::nullopt, false},
           Case{"-", std::nullopt, std::nullopt, false},
           Case{"+5", std::nullopt, std::nullopt, false},
           Case{" 5", std::nullopt, std::nullopt, false},
           Case{"5 ", std::nullopt, std::nullopt, false},
           Case{"0x10", std::nullopt, std::nullopt, false},
           Case{"1e2", std::nullopt, std::nullopt, false},
           Case{"2.5", std::nullopt, std::nullopt, false},
           Case{"ten", std::nullopt, std::nullopt, false},
       }) {
    EXPECT_EQ(SignedWholeNumber(c.text), c.signedNumber) << '"' << c.text << '"';
    EXPECT_EQ(WholeNumber<unsigned>(c.text, 1000u), c.unsignedNumber) << '"' << c.text << '"';
    EXPECT_EQ(IsSignedWholeNumber(c.text), c.digits) << '"' << c.text << '"';
  }
}

TEST(WholeNumberTest, ANumberBeyondItsTypeIsNone) {
  EXPECT_EQ(SignedWholeNumber<std::int16_t>("32767"), std::int16_t{32767});
  EXPECT_EQ(SignedWholeNumber<std::int16_t>("32768"), std::nullopt);
  EXPECT_EQ(WholeNumber<std::uint32_t>("4294967295", 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(WholeNumber<std::uint32_t>("4294967296", 0xFFFFFFFFu), std::nullopt);
}

}  // namespace
}  // namespace zot::testing
