// Number formatting's quick path gives the very text of the path through the rounded digits and
// of the exact 18-digit expansion, over random bit patterns of every exponent and the values
// where a rounding is decided: ties at every digit count, powers of ten and their neighbours,
// values that round up into the next decade, the ends of the ranges.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numbers/decimal_digits.h"
#include "numbers/number_text.h"
#include "numbers/rounded_digits_format.h"

namespace npc {
namespace {

using detail::DecimalDigits;
using detail::RoundedDigits;

constexpr FloatFormat kFormats[] = {FloatFormat::ffGeneral, FloatFormat::ffExponent};

RoundedDigits exactlyRounded(const DecimalDigits& expansion, int count) {
  DecimalDigits rounded = expansion;
  detail::roundHalfAwayToDigits(rounded, count);
  RoundedDigits number;
  number.negative = rounded.negative;
  number.exponent = rounded.exponent;
  number.length = static_cast<int>(rounded.digits.size());
  std::memcpy(number.digits, rounded.digits.data(), rounded.digits.size());
  return number;
}

std::string describe(Extended value) {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
  char text[96];
  std::snprintf(text, sizeof text, "%.21Lg (bits %04x:%016llx)", value, signAndExponent,
                static_cast<unsigned long long>(significand));
  return text;
}

// Every precision (1 and 19 are clamped), both formats, an exponent digits count that changes
// with the precision (-1 and 4 write the exponent as it is, 0 to 3 pad it). A double is formatted
// as a double (its own overload) and compared with the texts of its extended value.
template <class Value>
::testing::AssertionResult sameTextsAsReference(Value given) {
  const Extended value = given;
  const bool finite = std::isfinite(value);
  const DecimalDigits expansion = finite ? detail::expandTo18Digits(value) : DecimalDigits{};
  for (int precision = 1; precision <= 19; ++precision) {
    const int clamped = std::clamp(precision, 2, 18);
    const RoundedDigits exact = exactlyRounded(expansion, clamped);
    for (const FloatFormat format : kFormats) {
      const int digits = (precision + (format == FloatFormat::ffExponent ? 3 : 0)) % 6 - 1;
      const std::string quick = formatNumber(given, format, precision, digits);
      const std::string reference = detail::formatNumberByRoundedDigits(value, format, precision, digits);
      const std::string fromExpansion =
          finite ? detail::textOfRoundedDigits(exact, format, clamped, digits) : reference;
      if (quick != reference || quick != fromExpansion) {
        return ::testing::AssertionFailure()
               << describe(value) << (format == FloatFormat::ffGeneral ? " ffGeneral" : " ffExponent")
               << " precision " << precision << " digits " << digits << ": \"" << quick
               << "\", the rounded digits give \"" << reference << "\", the exact expansion \""
               << fromExpansion << "\"";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The value as an extended and, when it is a double, as that double too.
::testing::AssertionResult sameTextsAsReferenceAlsoAsDouble(Extended value) {
  if (::testing::AssertionResult extended = sameTextsAsReference(value); !extended) return extended;
  const double asDouble = static_cast<double>(value);
  if (std::isfinite(asDouble) && static_cast<Extended>(asDouble) == value) return sameTextsAsReference(asDouble);
  return ::testing::AssertionSuccess();
}

Extended extendedFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  Extended value = 0;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, sizeof signAndExponent);
  return value;
}

Extended decimal(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

TEST(QuickNumberFormat, RandomBitPatternsOfEveryExponent) {
  std::mt19937_64 random(20261218);
  for (int i = 0; i < 40000; ++i) {
    const std::uint64_t bits = random();
    // Extended: every exponent field but the one of infinities and NaN, subnormal ones included;
    // one in sixteen anywhere (where the exact expansion answers, slowly), the others within the
    // binary exponents of the quick path's table and a little beyond.
    const int exponentField = i % 16 == 0 ? static_cast<int>(random() % 0x7FFF)
                                         : 16383 - 1300 + static_cast<int>(random() % 2600);
    const auto signAndExponent = static_cast<std::uint16_t>(exponentField | (i % 2 ? 0x8000 : 0));
    const std::uint64_t significand = exponentField == 0 ? bits >> (i % 64) : bits | (1ULL << 63);
    ASSERT_TRUE(sameTextsAsReference(extendedFromBits(signAndExponent, significand)));
    // Double, as the grid is given T and Eg, and a density in cm^-3 formed at extended precision.
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    ASSERT_TRUE(sameTextsAsReference(d));
    ASSERT_TRUE(sameTextsAsReference(static_cast<Extended>(d) * 1e-6));
  }
}

TEST(QuickNumberFormat, RandomValuesOfTheRowsRanges) {
  // Where most values of a sweep's rows lie: densities over 40 decades, levels and band gaps.
  std::mt19937_64 random(18122026);
  std::uniform_real_distribution<double> decade(-20, 25), level(-2, 2), mantissa(1, 10);
  for (int i = 0; i < 40000; ++i) {
    ASSERT_TRUE(sameTextsAsReference(static_cast<Extended>(mantissa(random) * std::pow(10.0, std::floor(decade(random)))) * 1e-6));
    ASSERT_TRUE(sameTextsAsReference(static_cast<Extended>(level(random)) * 1.0000000001L));
  }
  for (int i = 0; i <= 990000; i += 991) ASSERT_TRUE(sameTextsAsReference(10 + i * 0.001));
}

TEST(QuickNumberFormat, PowersOfTenAndTheirNeighbours) {
  // Every power within the double range and a little beyond; beyond that, where only the exact
  // expansion answers, every 37th.
  for (int j = -4950; j <= 4932; ++j) {
    if ((j < -400 || j > 400) && j % 37 != 0) continue;
    const Extended power = decimal("1e" + std::to_string(j));
    std::vector<Extended> values = {power, -power};
    if (j >= -324 && j <= 308) values.push_back(static_cast<double>(power));
    for (const Extended centre : std::vector<Extended>(values)) {
      Extended below = centre;
      Extended above = centre;
      for (int step = 0; step < 3; ++step) {
        below = std::nextafter(below, 0.0L);
        above = std::nextafter(above, centre < 0 ? -HUGE_VALL : HUGE_VALL);
        values.push_back(below);
        values.push_back(above);
      }
      if (centre == static_cast<double>(centre) && centre != 0) {
        values.push_back(std::nextafter(static_cast<double>(centre), 0.0));
        values.push_back(std::nextafter(static_cast<double>(centre), HUGE_VAL));
      }
    }
    for (const Extended value : values) ASSERT_TRUE(sameTextsAsReferenceAlsoAsDouble(value));
  }
}

TEST(QuickNumberFormat, TiesAndValuesThatRoundIntoTheNextDecade) {
  std::mt19937_64 random(5);
  // Exact ties: an odd multiple of 2^-j has j decimals, the last a 5; so has every integer that
  // ends in 5. Each is a tie at the digit before that 5, whatever its count of digits.
  for (int j = 1; j <= 64; ++j) {
    for (int i = 0; i < 40; ++i) {
      const std::uint64_t odd = (random() >> (i + j) % 64) | 1;
      const Extended half = std::ldexp(static_cast<Extended>(odd), -j);
      ASSERT_TRUE(sameTextsAsReferenceAlsoAsDouble(half));
      ASSERT_TRUE(sameTextsAsReferenceAlsoAsDouble(std::nextafter(half, 0.0L)));
      ASSERT_TRUE(sameTextsAsReferenceAlsoAsDouble(std::nextafter(half, HUGE_VALL)));
    }
  }
  for (std::uint64_t scale = 10; scale <= 10000000000000000000ULL / 10; scale *= 10) {
    for (int i = 0; i < 200; ++i) {
      const std::uint64_t endsInFive = random() % scale * 10 + 5;
      ASSERT_TRUE(sameTextsAsReferenceAlsoAsDouble(static_cast<Extended>(endsInFive)));
      ASSERT_TRUE(sameTextsAsReferenceAlsoAsDouble(-static_cast<Extended>(endsInFive)));
    }
  }
  // Decimal ties and their neighbours read at extended precision (x.5 in the place after the
  // last digit kept, for every digit count), and 9.99...95 that round up to the next power of ten.
  for (int count = 1; count <= 18; ++count) {
    for (const int j : {-300, -30, -7, -1, 0, 1, 7, 16, 30, 300}) {
      const std::string nines(static_cast<std::size_t>(count), '9');
      const std::string mixed = std::string("1234567890123456789").substr(0, static_cast<std::size_t>(count));
      for (const std::string& digits : {nines + "5", nines + "49999", mixed + "5", mixed + "50001"}) {
        const Extended value = decimal("0." + digits + "e" + std::to_string(j));
        ASSERT_TRUE(sameTextsAsReference(value));
        ASSERT_TRUE(sameTextsAsReference(static_cast<double>(value)));
        ASSERT_TRUE(sameTextsAsReference(std::nextafter(value, 0.0L)));
        ASSERT_TRUE(sameTextsAsReference(std::nextafter(value, HUGE_VALL)));
      }
    }
  }
}

TEST(QuickNumberFormat, ZerosSubnormalsAndTheEndsOfTheRanges) {
  const Extended values[] = {0.0L, -0.0L, LDBL_TRUE_MIN, LDBL_MIN, std::nextafter(LDBL_MIN, 0.0L),
                             LDBL_MAX, std::nextafter(LDBL_MAX, 0.0L), DBL_TRUE_MIN, DBL_MIN,
                             std::nextafter(DBL_MIN, 0.0), DBL_MAX, std::nextafter(DBL_MAX, 0.0),
                             static_cast<Extended>(DBL_TRUE_MIN) * 1e-6, static_cast<Extended>(DBL_MAX) * 1e-6,
                             FLT_MIN, FLT_MAX, 1.0L, std::nextafter(1.0L, 0.0L), 0.5L, 2.0L};
  for (const Extended value : values) {
    ASSERT_TRUE(sameTextsAsReferenceAlsoAsDouble(value));
    ASSERT_TRUE(sameTextsAsReferenceAlsoAsDouble(-value));
  }
  // Unnormal and pseudo-denormal patterns (an integer bit that contradicts the exponent field;
  // the first are not finite to the processor), infinities and NaN.
  for (const std::uint16_t exponentField : {0x0000, 0x0001, 0x3FFF, 0x7FFE}) {
    ASSERT_TRUE(sameTextsAsReference(extendedFromBits(exponentField, 0x123456789ABCDEF0ULL ^ (exponentField ? 0 : 1ULL << 63))));
  }
  for (const Extended value : {HUGE_VALL, -HUGE_VALL, std::nanl(""), -std::nanl("")}) {
    ASSERT_TRUE(sameTextsAsReference(value));
    ASSERT_TRUE(sameTextsAsReference(static_cast<double>(value)));
  }
}

}  // namespace
}  // namespace npc
