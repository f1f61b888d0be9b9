// A rule settings object, {"NAME": VALUE, ...}, is read by one reader wherever a file holds
// one: a rules file in JSON, a batch's settings and its runs' files, and a saved state. The
// same bad object gets the same fault from each, after the words that say where it was.
#include <cstdio>
#include <span>

#include "common/json_parse.h"
#include "common/rule_settings_json.h"
#include "gfx/driver_file.h"
#include "port/batch/run_result.h"
#include "port/states/state_text.h"
#include "port/text/rule_text.h"
#include "tests/gfx/platform_fixture.h"

namespace zot::testing {
namespace {

using Json = nlohmann::ordered_json;

// What each reader says of a rule settings object, as each file holds one.
class RuleSettingsReaders : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OpenVga();
    state_ = CaptureState(0, nullptr);
    const std::string chunk = StateChunkText(state_);
    stateJson_ = chunk.substr(chunk.find('\n') + 1);
  }

  static std::string RulesFile(const std::string& text) {
    std::string error;
    EXPECT_FALSE(ParseRulesText(text, error)) << text;
    return error;
  }
  static std::string BatchSettings(const std::string& object) {
    std::string error;
    const auto json = ParseJson<Json>(
        R"({"frames": 100, "keys": "", "every": 1, "rules": )" + object + "}", 2, "", error);
    EXPECT_TRUE(json) << error;
    EXPECT_FALSE(json && BatchSettingsFromJson(*json, error)) << object;
    return error;
  }
  // A run's file with the object as its variant, or as its settings' rules.
  static std::string RunFile(const std::string& variant, const std::string& rules) {
    std::string error;
    const auto json = ParseJson<Json>(
        R"({"mode": 1, "seed": 5, "variant": )" + variant +
            R"(, "settings": {"frames": 100, "keys": "", "every": 1, "rules": )" + rules +
            R"(}, "frames": 100, "extinct_frame": null, "peak_population": 7, "peak_frame": 51,)"
            R"( "final_population": 3, "births": 2, "deaths_hunger": 4, "deaths_age": 4,)"
            R"( "deaths_fight": 0, "deaths_field": 1, "final_food": 1673, "seconds": 0.5,)"
            R"( "population": [[1, 5]]})",
        3, "", error);
    EXPECT_TRUE(json) << error;
    EXPECT_FALSE(json && RunResultFromJson(*json, error)) << variant << " " << rules;
    return error;
  }
  // A state of version 2 of the open mode's world, played by the object's rules.
  std::string State(const std::string& object) const {
    const std::string body = "{\"rules\":" + object + "," + stateJson_.substr(1);
    char header[64];
    std::snprintf(header, sizeof header, "zotlings state 2 crc32 %08x\n",
                  static_cast<unsigned>(Crc32(
                      std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()))));
    std::string error;
    EXPECT_FALSE(ParseStateChunk(header + body, state_.screen.width, state_.screen.height,
                                 state_.screen.pixels, error))
        << object;
    return error;
  }

 private:
  SavedState state_;
  std::string stateJson_;
};

TEST_F(RuleSettingsReaders, TheSameBadObjectGetsTheSameFaultFromEachReader) {
  struct Case {
    const char* what;
    std::string object;
    std::string fault;
  };
  const Case cases[] = {
      {"no object", "[640]", kNotRuleSettings},
      {"an unknown name", R"({"FoodColumns": 640, "Nope": 1})",
       "no rule is called 'Nope'; the rules are " + WorldRuleNames()},
      {"a value out of range", R"({"MaxZotlings": 501})", "MaxZotlings is 1 to 500, not 501"},
      {"a fraction", R"({"FoodColumns": 640.5})", "FoodColumns: 640.5 is not a whole number"},
      {"a text", R"({"FoodColumns": "640"})", "FoodColumns: \"640\" is not a whole number"},
      {"a number beyond 64 bits", R"({"FoodScanBelow": 123456789012345678901234567890})",
       "FoodScanBelow is -32768 to 32767, not 123456789012345678901234567890"},
      {"two faults: the first in the object's order", R"({"StarveAt": 0.5, "AgePerPass": -1})",
       "StarveAt: 0.5 is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A rules file is JSON when it starts with '{': one that is no object is no JSON.
    EXPECT_EQ(RulesFile(c.object.starts_with('{') ? c.object : "{" + c.object + "}"), c.fault);
    EXPECT_EQ(BatchSettings(c.object), c.fault);
    EXPECT_EQ(RunFile(c.object, "{}"), "not a run of a batch (" + c.fault + ")");
    EXPECT_EQ(RunFile("{}", c.object), "not a run of a batch (" + c.fault + ")");
    EXPECT_EQ(State(c.object), "rules: " + c.fault);
  }
}

}  // namespace
}  // namespace zot::testing
