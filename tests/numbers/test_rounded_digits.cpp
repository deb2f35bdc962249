// The quick rounded expansion behind number formatting agrees with the exact 18-digit expansion
// rounded half away from zero, including values next to a rounding boundary.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "numbers/decimal_digits.h"

namespace npc::detail {
namespace {

::testing::AssertionResult sameAsExact(Extended value, int count) {
  const RoundedDigits quick = roundToDigits(value, count);
  DecimalDigits exact = expandTo18Digits(value);
  roundHalfAwayToDigits(exact, count);
  if (quick.text() == exact.digits && quick.exponent == exact.exponent && quick.negative == exact.negative)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << static_cast<double>(value) << " to " << count << " digits: "
                                       << quick.text() << "e" << quick.exponent << " instead of "
                                       << exact.digits << "e" << exact.exponent;
}

TEST(RoundedDigits, RandomValuesOverTheWholeRange) {
  std::mt19937_64 rng(20261215);
  std::uniform_real_distribution<double> decade(-330, 330), mantissa(1, 10);
  for (int i = 0; i < 200000; ++i) {
    Extended value = mantissa(rng) * std::pow(10.0, std::floor(decade(rng)));
    if (i % 3 == 0) value *= 1e-6L;  // a density in cm^-3, formed at extended precision
    if (i % 2) value = -value;
    ASSERT_TRUE(sameAsExact(value, 1 + i % 18));
  }
}

TEST(RoundedDigits, ValuesNextToARoundingBoundary) {
  for (int i = 1; i < 20000; ++i) {
    ASSERT_TRUE(sameAsExact(i + 0.5L, 1 + i % 6));                  // exact ties
    ASSERT_TRUE(sameAsExact(static_cast<double>(i * 0.001 + 0.0005), 1 + i % 6));  // ties just missed
    ASSERT_TRUE(sameAsExact(std::nextafter(i * 0.5L, 0.0L), 1 + i % 6));
    ASSERT_TRUE(sameAsExact(static_cast<double>(i) * 1e-6, 8));
    ASSERT_TRUE(sameAsExact(0.99999999995L * i, 8));                // rounds up into a new decade
  }
  for (Extended v : {0.575L, static_cast<Extended>(0.575), 9.9999999999999999e16L, 1e16L, 2.35e16L, 1.25e16L})
    for (int count = 1; count <= 18; ++count) ASSERT_TRUE(sameAsExact(v, count));
}

TEST(RoundedDigits, ValuesAtAndBeyondTheEndsOfTheQuickPath) {
  // The quick path covers what a double can hold, also in cm^-3; beyond it, and for subnormal
  // extended values, the exact expansion answers.
  const Extended values[] = {4.9406564584124654e-324L * 1e-6L, 1e-340L, 1e-341L, 1e340L, 1e341L, 1e400L,
                             -1e-400L, 1e-4940L, LDBL_MAX, LDBL_TRUE_MIN, 1.7976931348623157e308L};
  for (const Extended value : values) {
    for (int count = 1; count <= 18; ++count) ASSERT_TRUE(sameAsExact(value, count));
  }
}

}  // namespace
}  // namespace npc::detail
