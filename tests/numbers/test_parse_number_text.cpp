// Text to number (parseNumberText) and storing into a double (storeDouble).
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <string>

#include "numbers/number_text.h"

namespace npc {
namespace {

struct AcceptedText {
  std::string text;
  Extended expected;
};

class ParseAcceptedText : public ::testing::TestWithParam<AcceptedText> {};

TEST_P(ParseAcceptedText, GivesTheExtendedValue) {
  const AcceptedText& c = GetParam();
  EXPECT_EQ(parseNumberText(c.text), c.expected) << "text: '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Reference, ParseAcceptedText,
    ::testing::Values(
        // The starting texts of the boxes.
        AcceptedText{"1e16", 1e16L}, AcceptedText{"39", 39.0L}, AcceptedText{"1e10", 1e10L},
        AcceptedText{"45", 45.0L}, AcceptedText{"10", 10.0L}, AcceptedText{"1000", 1000.0L},
        AcceptedText{"0", 0.0L},
        // Exponent mark in either case, with and without sign.
        AcceptedText{"1E16", 1e16L}, AcceptedText{"1e+16", 1e16L}, AcceptedText{"1E-5", 1e-5L},
        AcceptedText{"2.5e15", 2.5e15L}, AcceptedText{"1.0E+16", 1e16L},
        // Blanks (spaces only) before and after.
        AcceptedText{" 39 ", 39.0L}, AcceptedText{"   1e16", 1e16L}, AcceptedText{"45   ", 45.0L},
        AcceptedText{"  -0.5  ", -0.5L},
        // Signs.
        AcceptedText{"+39", 39.0L}, AcceptedText{"-39", -39.0L}, AcceptedText{"+.5", 0.5L},
        // The separator alone, leading or trailing.
        AcceptedText{".", 0.0L}, AcceptedText{"-.", -0.0L}, AcceptedText{".5", 0.5L},
        AcceptedText{"5.", 5.0L}, AcceptedText{".e5", 0.0L},
        // An exponent mark without digits counts as exponent 0.
        AcceptedText{"1e", 1.0L}, AcceptedText{"1E", 1.0L}, AcceptedText{"1e+", 1.0L},
        AcceptedText{"2.5e-", 2.5L}, AcceptedText{"1e ", 1.0L},
        // Leading zeros of the exponent keep it below 500.
        AcceptedText{"1e0000000000016", 1e16L}, AcceptedText{"1e499", 1e499L},
        // Formed at extended precision: beyond a double, within the extended range.
        AcceptedText{"1e400", 1e400L}, AcceptedText{"-1e400", -1e400L},
        AcceptedText{"1e-400", 1e-400L}, AcceptedText{"1.18973149535723176502e4932", LDBL_MAX},
        // Long digit strings.
        AcceptedText{"0.000000000000000000000000000001", 1e-30L},
        AcceptedText{"100000000000000000000000000000000000000", 1e38L},
        // Extended precision, not double: 0.1 is the nearest extended value.
        AcceptedText{"0.1", 0.1L}, AcceptedText{"0.575", 0.575L},
        // Underflow below the smallest extended subnormal reads as zero.
        AcceptedText{"1e-4999", 0.0L}));

struct RejectedText {
  std::string text;
};

class ParseRejectedText : public ::testing::TestWithParam<RejectedText> {};

TEST_P(ParseRejectedText, ThrowsEConvertErrorWithTheTextAsTyped) {
  const std::string& text = GetParam().text;
  try {
    parseNumberText(text);
    FAIL() << "accepted: '" << text << "'";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.message(), "'" + text + "' は浮動小数点数ではありません");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reference, ParseRejectedText,
    ::testing::Values(
        RejectedText{""}, RejectedText{" "}, RejectedText{"   "}, RejectedText{"+"},
        RejectedText{"-"}, RejectedText{"+ 5"}, RejectedText{"- 5"}, RejectedText{",5"},
        RejectedText{"1,5"}, RejectedText{"1 000"}, RejectedText{"e5"}, RejectedText{"E"},
        RejectedText{"abc"}, RejectedText{"1e5x"}, RejectedText{"39x"}, RejectedText{"x39"},
        RejectedText{"1.2.3"}, RejectedText{"1e1.5"}, RejectedText{"1e+-5"},
        RejectedText{"1ee5"}, RejectedText{"--1"}, RejectedText{"0x10"}, RejectedText{"inf"},
        RejectedText{"nan"}, RejectedText{"\t39"}, RejectedText{"39\t"}, RejectedText{"39\n"},
        RejectedText{"\xEF\xBC\x93\xEF\xBC\x99"},  // full-width digits "３９"
        // Exponent digits are read only while the exponent is below 500: "1e5000" stops after
        // "500" and the remaining "0" makes the text invalid.
        RejectedText{"1e5000"}, RejectedText{"1e-5000"}, RejectedText{"1e50000000"},
        // Beyond the extended range.
        RejectedText{"1e4999"}, RejectedText{"-1e4999"}, RejectedText{"1.2e4932"},
        RejectedText{"1000e4930"}));

TEST(ParseNumberText, MessageOfTheEmptyText) {
  try {
    parseNumberText("");
    FAIL();
  } catch (const Exception& error) {
    EXPECT_EQ(error.message(), "'' は浮動小数点数ではありません");
    EXPECT_STREQ(error.what(), "'' は浮動小数点数ではありません");
  }
}

TEST(ParseNumberText, MessageKeepsBlanksOfTheTextAsTyped) {
  try {
    parseNumberText(" 1e16x ");
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.message(), "' 1e16x ' は浮動小数点数ではありません");
  }
}

TEST(ParseNumberText, UpperAndLowerExponentMarksAgree) {
  EXPECT_EQ(parseNumberText("1E16"), parseNumberText("1e16"));
  EXPECT_EQ(parseNumberText("2.4E+16"), parseNumberText("2.4e16"));
}

TEST(ParseNumberText, NegativeZeroKeepsItsSign) {
  EXPECT_TRUE(std::signbit(parseNumberText("-0")));
  EXPECT_FALSE(std::signbit(parseNumberText("0")));
}

TEST(ParseNumberText, IndependentOfTheCLocale) {
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // A locale with ',' as decimal point, when the machine has one; "C" otherwise.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(parseNumberText("0.5"), 0.5L);
  EXPECT_EQ(parseNumberText("2.35e16"), 2.35e16L);
  EXPECT_THROW(parseNumberText("0,5"), EConvertError);
  std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(ParseNumberText, LeavesTheFloatingPointEnvironmentAlone) {
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_THROW(parseNumberText("1e4999"), EConvertError);
  EXPECT_EQ(parseNumberText("0.1"), 0.1L);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// ---------------------------------------------------------------------------------------------
// storeDouble

TEST(StoreDouble, RoundsToNearestDouble) {
  EXPECT_EQ(storeDouble(1e16L), 1e16);
  EXPECT_EQ(storeDouble(parseNumberText("0.1")), 0.1);
  EXPECT_EQ(storeDouble(parseNumberText("2.35e16")), 2.35e16);
  EXPECT_EQ(storeDouble(-39.0L), -39.0);
  EXPECT_EQ(storeDouble(1e-400L), 0.0);  // underflow is silent
}

TEST(StoreDouble, OverflowBeyondTheDoubleRange) {
  EXPECT_THROW(storeDouble(parseNumberText("1e400")), EOverflow);
  EXPECT_THROW(storeDouble(parseNumberText("-1e400")), EOverflow);
  EXPECT_THROW(storeDouble(LDBL_MAX), EOverflow);
  try {
    storeDouble(1e309L);
    FAIL();
  } catch (const Exception& error) {
    EXPECT_EQ(error.message(), "浮動小数点数のオーバーフロー");
  }
}

TEST(StoreDouble, EdgeOfTheDoubleRange) {
  // DBL_MAX itself, and values above it that still round down to it.
  EXPECT_EQ(storeDouble(static_cast<Extended>(DBL_MAX)), DBL_MAX);
  EXPECT_EQ(storeDouble(0x1.fffffffffffff7fep1023L), DBL_MAX);
  EXPECT_EQ(storeDouble(-0x1.fffffffffffff7fep1023L), -DBL_MAX);
  EXPECT_EQ(storeDouble(parseNumberText("1.7976931348623158e308")), DBL_MAX);
  // The halfway point between DBL_MAX and 2^1024 rounds to even, that is to infinity.
  EXPECT_THROW(storeDouble(0x1.fffffffffffff8p1023L), EOverflow);
  EXPECT_THROW(storeDouble(-0x1.fffffffffffff8p1023L), EOverflow);
  EXPECT_THROW(storeDouble(parseNumberText("1.7976931348623159e308")), EOverflow);
}

TEST(StoreDouble, NotFiniteValuesPassUnchanged) {
  EXPECT_TRUE(std::isnan(storeDouble(std::nanl(""))));
  EXPECT_EQ(storeDouble(HUGE_VALL), HUGE_VAL);
  EXPECT_EQ(storeDouble(-HUGE_VALL), -HUGE_VAL);
}

TEST(StoreDouble, CallerKeepsItsFieldOnOverflow) {
  double field = 39.0;
  EXPECT_THROW(field = storeDouble(parseNumberText("1e400")), EOverflow);
  EXPECT_EQ(field, 39.0);
}

}  // namespace
}  // namespace npc
