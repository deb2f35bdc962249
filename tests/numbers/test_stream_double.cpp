// Stream output and stream input of a double, as the parameter file uses them.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "numbers/number_text.h"

namespace npc {
namespace {

struct OutputCase {
  double value;
  std::string expected;
};

class StreamOutputCase : public ::testing::TestWithParam<OutputCase> {};

TEST_P(StreamOutputCase, GivesTheText) {
  EXPECT_EQ(streamOutputDouble(GetParam().value), GetParam().expected);
}

TEST_P(StreamOutputCase, AgreesWithAStandardStreamInTheCLocale) {
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream << GetParam().value;
  EXPECT_EQ(streamOutputDouble(GetParam().value), stream.str());
}

INSTANTIATE_TEST_SUITE_P(
    ParameterFileNumbers, StreamOutputCase,
    ::testing::Values(
        // The starting values.
        OutputCase{1e16, "1e+16"}, OutputCase{39, "39"}, OutputCase{1e10, "1e+10"},
        OutputCase{45, "45"}, OutputCase{10, "10"}, OutputCase{1000, "1000"},
        OutputCase{0, "0"},
        // The values of the parameter file's edge cases.
        OutputCase{1234567, "1.23457e+06"}, OutputCase{0.00001, "1e-05"}, OutputCase{0.5, "0.5"},
        // Plain from 1e-4 up to below 1e6 (after rounding to 6 digits).
        OutputCase{0.0001, "0.0001"}, OutputCase{0.00012345, "0.00012345"},
        OutputCase{999999, "999999"}, OutputCase{999999.5, "1e+06"},
        OutputCase{123456, "123456"}, OutputCase{1234564, "1.23456e+06"},
        OutputCase{2.35e16, "2.35e+16"}, OutputCase{1.25e16, "1.25e+16"},
        OutputCase{1.5e16, "1.5e+16"}, OutputCase{0.1, "0.1"}, OutputCase{1.0 / 3.0, "0.333333"},
        OutputCase{-39, "-39"}, OutputCase{-2.5e-7, "-2.5e-07"}, OutputCase{1e100, "1e+100"},
        OutputCase{1e-300, "1e-300"}, OutputCase{DBL_MAX, "1.79769e+308"},
        OutputCase{4.9406564584124654e-324, "4.94066e-324"}, OutputCase{-0.0, "-0"}));

TEST(StreamOutputDouble, IndependentOfTheCLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "C");
  EXPECT_EQ(streamOutputDouble(0.5), "0.5");
  EXPECT_EQ(streamOutputDouble(1234567), "1.23457e+06");
  std::setlocale(LC_ALL, previous.c_str());
}

// ---------------------------------------------------------------------------------------------
// Stream input

std::vector<double> readAll(const std::string& text, int count, double initial = -7.0) {
  DoubleStreamInput input(text);
  std::vector<double> values(static_cast<std::size_t>(count), initial);
  for (double& value : values) input.read(value);
  return values;
}

struct InputCase {
  std::string text;
  std::vector<double> expected;  // three reads, each target starting at -7
};

class StreamInputCase : public ::testing::TestWithParam<InputCase> {};

TEST_P(StreamInputCase, ReadsTheNumbers) {
  EXPECT_EQ(readAll(GetParam().text, 3), GetParam().expected) << "text: " << GetParam().text;
}

constexpr double kUnchanged = -7.0;

INSTANTIATE_TEST_SUITE_P(
    ParameterFileNumbers, StreamInputCase,
    ::testing::Values(
        InputCase{"1e+16 \r\n39 \r\n1e+10 \r\n", {1e16, 39, 1e10}},
        InputCase{"1.5e16 39 0", {1.5e16, 39, 0}},
        InputCase{"\t 1\n\v2\f\r3", {1, 2, 3}},
        // Signs, point forms, exponents.
        InputCase{"+1 -2 +.5", {1, -2, 0.5}}, InputCase{"5. .25 -0.125", {5, 0.25, -0.125}},
        InputCase{"1E5 1e-5 2.5e+3", {1e5, 1e-5, 2500}},
        InputCase{"1.23457e+06 1e-05 0.5", {1234570, 1e-5, 0.5}},
        // Reading stops at the first character that cannot continue the number.
        InputCase{"1x2", {1, kUnchanged, kUnchanged}},
        InputCase{"12abc 3", {12, kUnchanged, kUnchanged}},
        InputCase{"1-2", {1, -2, kUnchanged}}, InputCase{"1.5.25", {1.5, 0.25, kUnchanged}},
        InputCase{"1+2", {1, 2, kUnchanged}},
        // An 'e' without a valid exponent ends the number before the 'e'.
        InputCase{"1e 2", {1, kUnchanged, kUnchanged}},
        InputCase{"1e+ 2", {1, kUnchanged, kUnchanged}},
        InputCase{"1ex", {1, kUnchanged, kUnchanged}},
        InputCase{"2E", {2, kUnchanged, kUnchanged}},
        // No number: the target keeps its value and every later read does nothing.
        InputCase{"", {kUnchanged, kUnchanged, kUnchanged}},
        InputCase{"   \r\n", {kUnchanged, kUnchanged, kUnchanged}},
        InputCase{"abc 1 2", {kUnchanged, kUnchanged, kUnchanged}},
        InputCase{"1 two 3", {1, kUnchanged, kUnchanged}},
        InputCase{". 1 2", {kUnchanged, kUnchanged, kUnchanged}},
        InputCase{"- 1 2", {kUnchanged, kUnchanged, kUnchanged}},
        InputCase{"+-1 2 3", {kUnchanged, kUnchanged, kUnchanged}},
        InputCase{"e5 1 2", {kUnchanged, kUnchanged, kUnchanged}},
        InputCase{"1 2", {1, 2, kUnchanged}},
        InputCase{"1,5 2", {1, kUnchanged, kUnchanged}},
        InputCase{"inf nan 1", {kUnchanged, kUnchanged, kUnchanged}},
        // Beyond the double range: a failed read.
        InputCase{"1 1e400 2", {1, kUnchanged, kUnchanged}},
        InputCase{"-1e309 1 2", {kUnchanged, kUnchanged, kUnchanged}},
        InputCase{"1e99999999999999999999 1", {kUnchanged, kUnchanged, kUnchanged}},
        // Below the double range: gradual underflow, then zero.
        InputCase{"1e-320 1e-400 1e-99999999999999999999",
                  {1e-320, 0, 0}}));

TEST(DoubleStreamInput, ConversionIsCorrectlyRounded) {
  EXPECT_EQ(readAll("0.1", 1)[0], 0.1);
  EXPECT_EQ(readAll("2.35e16", 1)[0], 2.35e16);
  EXPECT_EQ(readAll("1.7976931348623157e308", 1)[0], DBL_MAX);
  EXPECT_EQ(readAll("9007199254740993", 1)[0], 9007199254740992.0);  // tie to even
  EXPECT_EQ(readAll("9007199254740993.0000000000000001", 1)[0], 9007199254740994.0);
  EXPECT_EQ(readAll("0.000000000000000000000000000000000000000000000000001e51", 1)[0], 1.0);
}

TEST(DoubleStreamInput, FailedStateIsSticky) {
  DoubleStreamInput input("x 1 2");
  double target = 5;
  EXPECT_FALSE(input.read(target));
  EXPECT_TRUE(input.failed());
  EXPECT_EQ(target, 5);
  EXPECT_FALSE(input.read(target));
  EXPECT_EQ(target, 5);
}

TEST(DoubleStreamInput, FailMarksTheReaderFailed) {
  DoubleStreamInput input("1 2 3");
  input.fail();
  double target = 5;
  EXPECT_FALSE(input.read(target));
  EXPECT_EQ(target, 5);
}

TEST(DoubleStreamInput, ReadsWhatStreamOutputWrote) {
  for (double value : {1e16, 39.0, 1e10, 45.0, 10.0, 1000.0, 0.0, 0.5, 1e-5, 2.35e16, 1.25e16}) {
    DoubleStreamInput input(streamOutputDouble(value) + " \r\n");
    double target = -1;
    EXPECT_TRUE(input.read(target));
    EXPECT_EQ(target, value);
  }
}

// A number may be longer than any piece held in memory: it keeps its first 800 significant digits
// and whether a later digit is not zero, which rounds exactly as all of its digits do.
TEST(DoubleStreamInput, VeryLongNumbersRoundAsAllTheirDigits) {
  const std::string zeros(100000, '0');
  const std::string cases[] = {
      "9007199254740993." + zeros,                   // a tie: to even
      "9007199254740993." + zeros + "1",             // just above it: up
      zeros + "123.5",                               // leading zeros
      "1" + std::string(300, '0') + "." + zeros + "1",
      "0." + zeros + "1e100001",                     // 1
      "-" + std::string(300, '1') + "." + std::string(700, '9') + "e-250",
      std::string(100000, '7'),                      // beyond the double range
      "0." + zeros + "5e-100",                       // below it: 0
      "4.9406564584124654" + zeros + "e-324",        // the smallest subnormal
      // 1 + 2^-53, halfway between 1 and the next double: a tie, then just above it.
      "1.00000000000000011102230246251565404236316680908203125" + zeros,
      "1.00000000000000011102230246251565404236316680908203125" + zeros + "1",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    const double expected = std::strtod(text.c_str(), nullptr);
    DoubleStreamInput input(text);
    double value = -7;
    if (std::isinf(expected)) {
      EXPECT_FALSE(input.read(value));
      EXPECT_EQ(input.failure(), DoubleStreamInput::Failure::BeyondDoubleRange);
    } else {
      ASSERT_TRUE(input.read(value));
      EXPECT_EQ(std::signbit(value), std::signbit(expected));
      EXPECT_EQ(value, expected);
      EXPECT_EQ(input.position(), text.size());
    }
  }
  // Halfway between the subnormals 2 and 3 x 2^-1074, written exactly: its 752 significant
  // digits decide the rounding (to even), a further 1 rounds up.
  char midpoint[1200];
  std::snprintf(midpoint, sizeof midpoint, "%.1075Lf", std::ldexp(5.0L, -1075));
  EXPECT_EQ(readAll(midpoint, 1)[0], 2 * 0x1p-1074);
  EXPECT_EQ(readAll(std::string(midpoint) + "1", 1)[0], 3 * 0x1p-1074);
  EXPECT_EQ(readAll("9007199254740993." + zeros + "1", 1)[0], 9007199254740994.0);
  EXPECT_EQ(readAll("9007199254740993." + zeros, 1)[0], 9007199254740992.0);
}

// Read from a source in pieces, a text gives the same numbers, positions and failures as held
// whole, and only a few characters beyond a number are taken before it is decided.
TEST(DoubleStreamInput, ReadingInPiecesFromASource) {
  const std::string text = " 1.5e+16\r\n-39 2e+ 45.25x 7";
  for (std::size_t piece = 1; piece <= text.size() + 1; ++piece) {
    SCOPED_TRACE(piece);
    std::size_t taken = 0;
    DoubleStreamInput pieces(
        [&](char* buffer, std::size_t capacity) {
          const std::size_t count = std::min(capacity, text.size() - taken);
          std::copy_n(text.data() + taken, count, buffer);
          taken += count;
          return count;
        },
        piece);
    DoubleStreamInput whole(text);
    for (int i = 0; i < 6; ++i) {
      double a = -7, b = -7;
      EXPECT_EQ(pieces.read(a), whole.read(b));
      EXPECT_EQ(a, b);
      EXPECT_EQ(pieces.position(), whole.position());
      EXPECT_EQ(pieces.failure(), whole.failure());
      EXPECT_LE(pieces.charactersTaken(), pieces.position() + 3 + piece - 1);
    }
  }
}

TEST(DoubleStreamInput, SaysWhyAReadFailed) {
  using Failure = DoubleStreamInput::Failure;
  const std::pair<std::string, Failure> cases[] = {
      {"1 \r\n\t ", Failure::EndOfText}, {"1 x", Failure::NotANumber},
      {"1 +.", Failure::NotANumber},       {"1 1e400", Failure::BeyondDoubleRange},
  };
  for (const auto& [text, failure] : cases) {
    DoubleStreamInput input(text);
    double value = 0;
    EXPECT_TRUE(input.read(value));
    EXPECT_EQ(input.failure(), Failure::None);
    EXPECT_FALSE(input.read(value));
    EXPECT_EQ(input.failure(), failure) << text;
  }
}

TEST(DoubleStreamInput, IndependentOfTheCLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "C");
  EXPECT_EQ(readAll("0.5 2,5", 3), (std::vector<double>{0.5, 2, kUnchanged}));
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace npc
