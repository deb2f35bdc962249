// Number formatting (ffGeneral, ffExponent) and plain number text.
#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <string>

#include "numbers/number_text.h"

namespace npc {
namespace {

struct FormatCase {
  Extended value;
  FloatFormat format;
  int precision;
  int digits;
  std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << (c.format == FloatFormat::ffGeneral ? "ffGeneral" : "ffExponent") << " precision "
      << c.precision << " digits " << c.digits << " -> " << c.expected;
}

class FormatNumberCase : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberCase, GivesTheText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(formatNumber(c.value, c.format, c.precision, c.digits), c.expected);
}

constexpr FloatFormat G = FloatFormat::ffGeneral;
constexpr FloatFormat X = FloatFormat::ffExponent;

INSTANTIATE_TEST_SUITE_P(
    ReferenceExamples, FormatNumberCase,
    ::testing::Values(
        // Precision 8, digits 4 (the grid's columns).
        FormatCase{300.0L, G, 8, 4, "300"}, FormatCase{0.05L, G, 8, 4, "0.05"},
        FormatCase{0.000056L, G, 8, 4, "5.6E-5"}, FormatCase{1e16L, G, 8, 4, "1E16"},
        FormatCase{1e16L, X, 8, 4, "1.0000000E+16"}, FormatCase{0.0L, X, 8, 4, "0.0000000E+0"},
        // Open's boxes: ffExponent precision 1 (acts as 2), digits 4.
        FormatCase{1e16L, X, 1, 4, "1.0E+16"}, FormatCase{1e10L, X, 1, 4, "1.0E+10"},
        FormatCase{0.0L, X, 1, 4, "0.0E+0"}, FormatCase{1.25e16L, X, 1, 4, "1.3E+16"},
        FormatCase{2.35e16L, X, 1, 4, "2.4E+16"}, FormatCase{1.5e16L, X, 1, 4, "1.5E+16"},
        // Values taken from doubles, as the grid and Open pass them.
        FormatCase{static_cast<Extended>(1.25e16), X, 1, 4, "1.3E+16"},
        FormatCase{static_cast<Extended>(2.35e16), X, 1, 4, "2.4E+16"},
        // Grid cells.
        FormatCase{static_cast<Extended>(9.9685429e15), X, 8, 4, "9.9685429E+15"},
        FormatCase{static_cast<Extended>(2.6468622e4), X, 8, 4, "2.6468622E+4"},
        FormatCase{static_cast<Extended>(0.86866049), G, 8, 4, "0.86866049"},
        FormatCase{static_cast<Extended>(1.0745192), G, 8, 4, "1.0745192"},
        FormatCase{10.0L, G, 8, 4, "10"}, FormatCase{1000.0L, G, 8, 4, "1000"}));

INSTANTIATE_TEST_SUITE_P(
    GeneralRules, FormatNumberCase,
    ::testing::Values(
        FormatCase{0.0L, G, 8, 4, "0"}, FormatCase{-0.0L, G, 8, 4, "0"},
        FormatCase{1.0L, G, 8, 4, "1"}, FormatCase{-1.0L, G, 8, 4, "-1"},
        FormatCase{-0.05L, G, 8, 4, "-0.05"}, FormatCase{0.5L, G, 8, 4, "0.5"},
        // Plain while E <= precision: 12345678 has E = 8.
        FormatCase{12345678.0L, G, 8, 4, "12345678"},
        FormatCase{123456789.0L, G, 8, 4, "1.2345679E8"},
        FormatCase{100000000.0L, G, 8, 4, "1E8"}, FormatCase{10000000.0L, G, 8, 4, "10000000"},
        // Plain while E >= -3: 0.0001 has E = -3, 0.00001 has E = -4.
        FormatCase{0.0001L, G, 8, 4, "0.0001"}, FormatCase{0.00001L, G, 8, 4, "1E-5"},
        FormatCase{0.00012345L, G, 8, 4, "0.00012345"},
        FormatCase{-0.000056L, G, 8, 4, "-5.6E-5"},
        // The rest of the digits after the integer digits.
        FormatCase{123.456L, G, 8, 4, "123.456"}, FormatCase{1234.5678L, G, 8, 4, "1234.5678"},
        FormatCase{1234.56789L, G, 8, 4, "1234.5679"},
        // Rounding half away from zero of the 18-digit expansion.
        FormatCase{0.125L, G, 2, 0, "0.13"}, FormatCase{-0.125L, G, 2, 0, "-0.13"},
        FormatCase{99999999.5L, G, 8, 4, "1E8"}, FormatCase{9.99999995L, G, 8, 4, "10"},
        // 0.575 as a double lies just below 0.575; its 18-digit expansion still rounds down.
        FormatCase{static_cast<Extended>(0.575), G, 2, 0, "0.57"},
        // 1/3 at extended precision, 18 digits.
        FormatCase{1.0L / 3.0L, G, 18, 0, "0.333333333333333333"},
        FormatCase{1.0L / 3.0L, G, 30, 0, "0.333333333333333333"},
        // The digits count plays no part.
        FormatCase{1e16L, G, 8, 0, "1E16"}, FormatCase{1e16L, G, 8, 3, "1E16"},
        FormatCase{1e-16L, G, 8, 4, "1E-16"},
        // Large and small extended values.
        FormatCase{1e400L, G, 15, 0, "1E400"}, FormatCase{1e-400L, G, 15, 0, "1E-400"}));

INSTANTIATE_TEST_SUITE_P(
    ExponentRules, FormatNumberCase,
    ::testing::Values(
        FormatCase{-1e16L, X, 8, 4, "-1.0000000E+16"},
        FormatCase{0.000056L, X, 8, 4, "5.6000000E-5"}, FormatCase{5.0L, X, 8, 4, "5.0000000E+0"},
        FormatCase{0.5L, X, 3, 4, "5.00E-1"},
        // Digits count 0 to 3: at least that many exponent digits; 4 or more: no leading zeros.
        FormatCase{1e5L, X, 2, 0, "1.0E+5"}, FormatCase{1e5L, X, 2, 1, "1.0E+5"},
        FormatCase{1e5L, X, 2, 2, "1.0E+05"}, FormatCase{1e5L, X, 2, 3, "1.0E+005"},
        FormatCase{1e5L, X, 2, 4, "1.0E+5"}, FormatCase{1e5L, X, 2, 9, "1.0E+5"},
        FormatCase{1e-5L, X, 2, 3, "1.0E-005"}, FormatCase{1e16L, X, 2, 3, "1.0E+016"},
        FormatCase{1e16L, X, 2, 1, "1.0E+16"}, FormatCase{0.0L, X, 2, 2, "0.0E+00"},
        FormatCase{0.0L, X, 2, 0, "0.0E+0"}, FormatCase{1e400L, X, 2, 4, "1.0E+400"},
        // Precision clamped to 2..18.
        FormatCase{1.25e16L, X, 0, 4, "1.3E+16"}, FormatCase{1.25e16L, X, -5, 4, "1.3E+16"},
        FormatCase{1.0L / 3.0L, X, 25, 4, "3.33333333333333333E-1"},
        // Rounding up into the next power of ten.
        FormatCase{9.96e15L, X, 2, 4, "1.0E+16"}, FormatCase{-9.96e15L, X, 2, 4, "-1.0E+16"}));

TEST(PlainNumberText, ReferenceExamples) {
  EXPECT_EQ(plainNumberText(39.0L), "39");
  EXPECT_EQ(plainNumberText(1000.0L), "1000");
  EXPECT_EQ(plainNumberText(0.5L), "0.5");
  EXPECT_EQ(plainNumberText(1e20L), "1E20");
  EXPECT_EQ(plainNumberText(0.0L), "0");
  EXPECT_EQ(plainNumberText(45.0L), "45");
  EXPECT_EQ(plainNumberText(10.0L), "10");
  EXPECT_EQ(plainNumberText(100.0L), "100");
  EXPECT_EQ(plainNumberText(300.0L), "300");
  EXPECT_EQ(plainNumberText(5.0L), "5");
  // A double shown with 15 digits.
  EXPECT_EQ(plainNumberText(static_cast<Extended>(0.1)), "0.1");
  EXPECT_EQ(plainNumberText(static_cast<Extended>(1e-5)), "1E-5");
  EXPECT_EQ(plainNumberText(100000000000000.0L), "100000000000000");
  EXPECT_EQ(plainNumberText(1000000000000000.0L), "1E15");
}

TEST(FormatNumber, NotFiniteValues) {
  EXPECT_EQ(formatNumber(std::nanl(""), FloatFormat::ffGeneral, 8, 4), "NAN");
  EXPECT_EQ(formatNumber(HUGE_VALL, FloatFormat::ffGeneral, 8, 4), "INF");
  EXPECT_EQ(formatNumber(-HUGE_VALL, FloatFormat::ffExponent, 8, 4), "-INF");
}

TEST(FormatNumber, IndependentOfTheCLocale) {
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(formatNumber(1.0745192L, FloatFormat::ffGeneral, 8, 4), "1.0745192");
  EXPECT_EQ(formatNumber(2.35e16L, FloatFormat::ffExponent, 1, 4), "2.4E+16");
  std::setlocale(LC_NUMERIC, previous.c_str());
}

// Formatting may raise the silent inexact flag (nothing in the program reads the flags), but it
// must not change the rounding mode it runs under or be changed by it.
TEST(FormatNumber, IndependentOfTheRoundingMode) {
  const std::string text = formatNumber(1.0L / 3.0L, FloatFormat::ffGeneral, 8, 4);
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    const std::string underMode = formatNumber(1.0L / 3.0L, FloatFormat::ffGeneral, 8, 4);
    const std::string tenth = formatNumber(0.1L, FloatFormat::ffExponent, 8, 4);
    EXPECT_EQ(std::fegetround(), mode);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(underMode, text);
    EXPECT_EQ(tenth, "1.0000000E-1");
  }
}

TEST(FormatNumber, RoundTripsThroughTheTextConversion) {
  // What Open writes into the boxes reads back as the rounded value.
  EXPECT_EQ(parseNumberText(formatNumber(2.35e16L, FloatFormat::ffExponent, 1, 4)), 2.4e16L);
  EXPECT_EQ(parseNumberText(formatNumber(1.25e16L, FloatFormat::ffExponent, 1, 4)), 1.3e16L);
  EXPECT_EQ(parseNumberText(plainNumberText(39.0L)), 39.0L);
  EXPECT_EQ(parseNumberText(formatNumber(0.0L, FloatFormat::ffExponent, 1, 4)), 0.0L);
}

}  // namespace
}  // namespace npc
