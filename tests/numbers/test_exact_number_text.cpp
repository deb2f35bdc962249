// Texts with as few digits as give the double back exactly: the box texts after a file is
// loaded (read back by the text-to-number conversion) and the numbers of the parameter file
// (read back by the stream input of a double). The expected texts come from an independent
// computation with exact rationals (the 18-digit expansion, and the reading through extended
// precision emulated as two roundings).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "numbers/exact_number_text.h"
#include "numbers/number_text.h"

namespace npc {
namespace {

TEST(ExactExponentText, FewestDigitsThatGiveTheDoubleBack) {
  const std::pair<double, std::string> cases[] = {
      {1e16, "1.0E+16"},
      {0, "0.0E+0"},
      {2.35e16, "2.35E+16"},
      {1.25e16, "1.25E+16"},
      {-3e10, "-3.0E+10"},
      {0.1, "1.0E-1"},
      {1.0 / 3.0, "3.333333333333333E-1"},
      // Next to the largest double the short texts round beyond it: more digits then.
      {1.79769e308, "1.79769E+308"},
      {DBL_MAX, "1.7976931348623157E+308"},
      {-DBL_MAX, "-1.7976931348623157E+308"},
      {4.9406564584124654e-324, "4.9E-324"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(exactExponentText(value), text);
    EXPECT_EQ(storeDouble(parseNumberText(text)), value) << text;
  }
}

TEST(ExactPlainNumberText, FifteenDigitsOrAsManyMoreAsGiveTheDoubleBack) {
  const std::pair<double, std::string> cases[] = {
      // The plain number text itself wherever 15 digits give the value back.
      {39, "39"},
      {1000, "1000"},
      {0.5, "0.5"},
      {0, "0"},
      {1e20, "1E20"},
      {1e-5, "1E-5"},
      {299.9999, "299.9999"},
      {0.1, "0.1"},
      // More digits, and with them the plain form up to the precision used.
      {0.1 + 0.2, "0.30000000000000004"},
      {-(0.1 + 0.2), "-0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {9007199254740994.0, "9007199254740994"},  // 2^53 + 2; "9.00719925474099E15" at 15
      {1e15 + 0.5, "1000000000000000.5"},        // "1E15" at 15
      {123456789012345.67, "123456789012345.67"},
      {0x1p-40, "9.094947017729282E-13"},
      // 16 digits give this double back when rounded directly, but not when read at extended
      // precision and then stored into a double, as Run reads a box: 17 digits then.
      {274.4195576588601, "274.41955765886013"},
      {0.03854632504574158, "0.038546325045741577"},
      {3.565251187360617e-09, "3.5652511873606168E-9"},
      {DBL_MAX, "1.7976931348623157E308"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(exactPlainNumberText(value), text);
    EXPECT_EQ(storeDouble(parseNumberText(text)), value) << text;
  }
}

TEST(ExactStreamOutputDouble, SixDigitsOrAsManyMoreAsGiveTheDoubleBack) {
  const std::pair<double, std::string> cases[] = {
      // The 6-digit stream output wherever it gives the value back.
      {1e16, "1e+16"},
      {39, "39"},
      {0, "0"},
      {1e-5, "1e-05"},
      {2.35e16, "2.35e+16"},
      {-2.5e-7, "-2.5e-07"},
      {4.9406564584124654e-324, "4.94066e-324"},
      // More digits: the %g form of that many digits.
      {1234567, "1234567"},
      {-1234567, "-1234567"},
      {123456.7, "123456.7"},
      {1.23456789e16, "1.23456789e+16"},
      {299.9999, "299.9999"},
      {0.1 + 0.2, "0.30000000000000004"},
      {274.4195576588601, "274.4195576588601"},
      {DBL_MAX, "1.7976931348623157e+308"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(exactStreamOutputDouble(value), text);
    DoubleStreamInput input(text);
    double back = 0;
    EXPECT_TRUE(input.read(back) && back == value) << text;
  }
  // Nothing gives these back: as the 6-digit stream output writes them.
  EXPECT_EQ(exactStreamOutputDouble(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(exactStreamOutputDouble(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(exactPlainNumberText(std::numeric_limits<double>::infinity()), "INF");
}

}  // namespace
}  // namespace npc
