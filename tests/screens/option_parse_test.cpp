// The strict readers of option values and the options map itself.
#include "screens/option_parse.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "screens/options.h"
#include "tests/platform/quiet_config.h"

namespace {

// Checks the readers that turn option text into integers, numbers and flags, first on bare strings
// and then through an options map. The parse functions refuse a malformed integer or number with
// an empty optional. The Read functions look up the key first, pass over an absent one quietly,
// and report a refused value to the engine's log in the name of the component they are given.
struct IntegerCase {
  const char* text;
  std::optional<int> value;
};

TEST(OptionParse, IntegersAreDecimalDigitsWithAnOptionalMinusAndNothingElse) {
  const IntegerCase cases[] = {
      {"205", 205},
      {"0", 0},
      {"007", 7},
      {"-12", -12},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5a", std::nullopt},
      {"0x10", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"--1", std::nullopt},
      {"true", std::nullopt},
  };
  // An empty optional differs from 0, so refused text cannot pass for a zero. Out-of-range values
  // are refused, not clamped: 2147483647 is read, 2147483648 is not.
  for (const IntegerCase& c : cases)
    EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
  // A value cut out of a longer buffer is read only up to its own end.
  const std::string buffer = "12345";
  // The view ends after "12" but the buffer goes on with "345". A reader that looked for a
  // terminating null would return 12345.
  EXPECT_EQ(ParseInteger(std::string_view(buffer).substr(0, 2)), 12);
}

struct NumberCase {
  const char* text;
  std::optional<float> value;
};

TEST(OptionParse, NumbersAreDecimalsWithAPointAndNoOtherNotation) {
  const NumberCase cases[] = {
      {"0.75", 0.75f},
      {"1", 1.0f},
      {"-2.5", -2.5f},
      {"0.5", 0.5f},
      {"007.25", 7.25f},
      {"-0.0", 0.0f},
      {"", std::nullopt},
      {".5", std::nullopt},
      {"5.", std::nullopt},
      {"-", std::nullopt},
      {"+1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"1.5e2", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"0,75", std::nullopt},
      {"1.2.3", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      // Beyond the float range.
      {"400000000000000000000000000000000000000", std::nullopt},
  };
  // Exact comparison works because the expected fractions, such as 0.75 and 7.25, have exact
  // binary forms. It cannot tell "-0.0" from 0, as the two compare equal.
  for (const NumberCase& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(OptionParse, AFlagIsTrueForExactlyTrue) {
  EXPECT_TRUE(ParseFlag("true"));
  for (const char* text : {"True", "TRUE", "1", "yes", "", " true", "true ", "false"})
    EXPECT_FALSE(ParseFlag(text)) << '"' << text << '"';
}

struct Reader : platform::Component {
  std::string_view Kind() const override { return "Reader"; }
};

TEST(OptionParse, ReadersStayQuietForAnAbsentKeyAndReportAMalformedValueWithKeyAndValue) {
  platform::Engine engine(test_engine::QuietConfig());
  auto& reader = engine.scene().CreateRoot("Screen").AddComponent<Reader>();
  const Options options{{"Score", "12x"}, {"progressEnd", "0.75"}, {"Gems", "4"}};

  EXPECT_EQ(ReadInteger(options, "Gems", reader), 4);
  EXPECT_EQ(ReadNumber(options, "progressEnd", reader), 0.75f);
  EXPECT_EQ(ReadInteger(options, "gems", reader), std::nullopt) << "keys are compared exactly";
  EXPECT_EQ(ReadFlag(options, "NewBest"), std::nullopt);
  EXPECT_TRUE(engine.debug().lines().empty());

  EXPECT_EQ(ReadInteger(options, "Score", reader), std::nullopt);
  // "0.75" was fine as a number above but is malformed as an integer, so the same entry now adds
  // the second log line.
  EXPECT_EQ(ReadInteger(options, "progressEnd", reader), std::nullopt);
  ASSERT_EQ(engine.debug().lines().size(), 2u);
  const std::string& line = engine.debug().lines()[0];
  // The parts are looked for one by one, so the wording and order of the message may change as
  // long as it names the component, the object, the key, the value and the expected type.
  for (const char* part : {"Reader", "\"Screen\"", "\"Score\"", "\"12x\"", "integer"})
    EXPECT_NE(line.find(part), std::string::npos) << line << " lacks " << part;
  EXPECT_NE(engine.debug().lines()[1].find("\"0.75\""), std::string::npos);
}

TEST(Options, KeepTheOrderOfInsertionAndCompareKeysExactly) {
  Options options{{"level", "5"}, {"showNotification", "true"}};
  options.Set("Score", "1");
  options.Set("level", "6");  // replaces in place
  std::vector<std::string> keys;
  for (const auto& [key, value] : options) keys.push_back(key + "=" + value);
  EXPECT_EQ(keys, (std::vector<std::string>{"level=6", "showNotification=true", "Score=1"}));
  EXPECT_TRUE(options.Has("Score"));
  EXPECT_FALSE(options.Has("score"));
  EXPECT_EQ(options.Get("Level"), nullptr);
  ASSERT_NE(options.Get("level"), nullptr);
  EXPECT_EQ(*options.Get("level"), "6");
  EXPECT_EQ(options.find("nothing"), options.end());
  EXPECT_EQ(options.size(), 3u);
}

}  // namespace
