// The format patterns of the chart axis labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numbers/number_text.h"

namespace npc {
namespace {

// Checks formatPattern against a table of rows, each pairing a pattern and a value with the exact
// text expected. The three instantiations feed one shared parameterised test, so a new row needs
// no new test code. They cover exponent patterns, fixed patterns with optional decimals, and
// grouped or literal-bearing patterns. Two plain tests at the end cover input where the pattern
// does not shape the result: values that are not finite, and a pattern without digit places.
struct PatternCase {
  std::string pattern;
  // An L literal is rounded once, at extended precision; a cast such as
  // static_cast<Extended>(0.575) carries the double's binary error along, which can decide a
  // rounding.
  Extended value;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PatternCase; otherwise a failing row is printed as raw bytes.
void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << '"' << c.pattern << "\" -> " << c.expected;
}

class FormatPatternCase : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FormatPatternCase, GivesTheLabel) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(formatPattern(c.pattern, c.value), c.expected);
}

// Each '#' after the exponent mark counts as a digit place too, and digits left over for it follow
// the exponent. With "#.#e-##", 1.234e16 keeps 1234: "1.2", then "e16", then "34", giving
// "1.2e1634". A '0' there adds no digit place, so "0.0E-0" keeps three fewer than four digits'
// worth: 1.23 rounds to "1.2E-4".
INSTANTIATE_TEST_SUITE_P(
    LogarithmicAxes, FormatPatternCase,
    ::testing::Values(
        // "#.#e-##": 4 digit places.
        PatternCase{"#.#e-##", 1e16L, "1e16"}, PatternCase{"#.#e-##", 2.5e15L, "2.5e15"},
        PatternCase{"#.#e-##", 1e-5L, "1e-5"}, PatternCase{"#.#e-##", 0.56L, "5.6e-1"},
        PatternCase{"#.#e-##", 1.234e16L, "1.2e1634"}, PatternCase{"#.#e-##", 0.0L, "0e0"},
        // The powers of ten that the logarithmic axes label, as doubles.
        PatternCase{"#.#e-##", static_cast<Extended>(1e-1), "1e-1"},
        PatternCase{"#.#e-##", static_cast<Extended>(1e16), "1e16"},
        PatternCase{"#.#e-##", static_cast<Extended>(1e10), "1e10"},
        PatternCase{"#.#e-##", 1.0L, "1e0"}, PatternCase{"#.#e-##", 10.0L, "1e1"},
        PatternCase{"#.#e-##", static_cast<Extended>(1e-300), "1e-300"},
        PatternCase{"#.#e-##", -1e16L, "-1e16"}, PatternCase{"#.#e-##", -0.56L, "-5.6e-1"},
        // A zero between the kept digits is written; rounding at the fourth digit.
        PatternCase{"#.#e-##", 1.05e16L, "1.0e165"}, PatternCase{"#.#e-##", 1.2345e16L, "1.2e1635"},
        PatternCase{"#.#e-##", 9.9996e15L, "1e16"},
        // "#.#e-#": 3 digit places.
        PatternCase{"#.#e-#", 1.234e16L, "1.2e163"}, PatternCase{"#.#e-#", 1e16L, "1e16"},
        PatternCase{"#.#e-#", 2.5e15L, "2.5e15"}, PatternCase{"#.#e-#", 0.0L, "0e0"},
        PatternCase{"#.#e-#", 1.235e16L, "1.2e164"},
        // Patterns built the same way: "e+" writes the sign always, '0' after it sets the
        // exponent's minimum digits.
        PatternCase{"0.00e+00", 1234.0L, "1.23e+03"}, PatternCase{"0.00e+00", 0.0L, "0.00e+00"},
        PatternCase{"0.0E-0", 0.000123L, "1.2E-4"}, PatternCase{"#.###e-0", 1.5L, "1.5e0"}));

// The '0' forces a digit before the point, while '#' decimals drop trailing zeros. Ties round away
// from zero, so 12.345 gives "12.35", and a negative value that rounds to zero loses its sign:
// -0.001 gives "0".
INSTANTIATE_TEST_SUITE_P(
    FermiLevelAxis, FormatPatternCase,
    ::testing::Values(PatternCase{"#0.##", 0.56L, "0.56"}, PatternCase{"#0.##", 1.1L, "1.1"},
                      PatternCase{"#0.##", 0.0L, "0"}, PatternCase{"#0.##", 0.05L, "0.05"},
                      PatternCase{"#0.##", 0.005L, "0.01"}, PatternCase{"#0.##", -0.2L, "-0.2"},
                      // 0.575 as a double lies just below 0.575.
                      PatternCase{"#0.##", static_cast<Extended>(0.575), "0.57"},
                      PatternCase{"#0.##", static_cast<Extended>(0.005), "0.01"},
                      PatternCase{"#0.##", static_cast<Extended>(0.56), "0.56"},
                      PatternCase{"#0.##", static_cast<Extended>(1.1), "1.1"},
                      PatternCase{"#0.##", static_cast<Extended>(-0.2), "-0.2"},
                      PatternCase{"#0.##", 1.0L, "1"}, PatternCase{"#0.##", 0.6L, "0.6"},
                      PatternCase{"#0.##", 0.999L, "1"}, PatternCase{"#0.##", 12.345L, "12.35"},
                      PatternCase{"#0.##", -0.001L, "0"}, PatternCase{"#0.##", 0.004L, "0"},
                      PatternCase{"#0.##", 1234.5L, "1234.5"}, PatternCase{"#0.##", -1.5L, "-1.5"}));

// Grouping follows rounding: 999.9996 first becomes 1000.000, then "1,000". A lone '#' still
// writes "0" for zero, although "#.##" omits the zero before the point in ".5".
INSTANTIATE_TEST_SUITE_P(
    BottomAxes, FormatPatternCase,
    ::testing::Values(
        PatternCase{"#,##0.###", 2.5L, "2.5"}, PatternCase{"#,##0.###", 10.0L, "10"},
        PatternCase{"#,##0.###", 3.3333L, "3.333"}, PatternCase{"#,##0.###", 1000.0L, "1,000"},
        PatternCase{"#,##0.###", 0.0L, "0"}, PatternCase{"#,##0.###", 0.5L, "0.5"},
        PatternCase{"#,##0.###", 100.0L, "100"}, PatternCase{"#,##0.###", 999.9996L, "1,000"},
        PatternCase{"#,##0.###", 1234567.125L, "1,234,567.125"},
        PatternCase{"#,##0.###", 1234567.0625L, "1,234,567.063"},
        PatternCase{"#,##0.###", -1234.5L, "-1,234.5"},
        PatternCase{"#,##0.###", 0.0005L, "0.001"},
        PatternCase{"#,##0.###", 1000.0L / 3.0L, "333.333"},
        PatternCase{"#,##0.###", static_cast<Extended>(0.1), "0.1"},
        PatternCase{"#,##0.###", 12345.0L, "12,345"},
        PatternCase{"#,##0.###", 123456.0L, "123,456"},
        // Other fixed patterns.
        PatternCase{"0.00", 0.5L, "0.50"}, PatternCase{"000", 7.0L, "007"},
        PatternCase{"#.##", 0.5L, ".5"}, PatternCase{"#", 0.0L, "0"},
        PatternCase{"0", 2.5L, "3"}, PatternCase{"0", -2.5L, "-3"},
        PatternCase{"0.0 K", 300.0L, "300.0 K"}, PatternCase{"'T='0", 5.0L, "T=5"}));

// The pattern has no influence here; only infinity shows a sign.
TEST(FormatPattern, NotFiniteValues) {
  EXPECT_EQ(formatPattern("#0.##", std::nanl("")), "NAN");
  EXPECT_EQ(formatPattern("#.#e-##", HUGE_VALL), "INF");
  EXPECT_EQ(formatPattern("#,##0.###", -HUGE_VALL), "-INF");
}

TEST(FormatPattern, PatternWithoutDigitPlacesIsTheGeneralFormat) {
  EXPECT_EQ(formatPattern("", 1e20L), "1E20");
  EXPECT_EQ(formatPattern("", 0.5L), "0.5");
}

}  // namespace
}  // namespace npc
