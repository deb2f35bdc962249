#pragma once
// Internal to numbers/: the decimal expansion that every number formatting starts from.
#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/number_text.h"

namespace npc::detail {

// A finite value as 0.d1d2d3... x 10^exponent. `digits` holds d1 d2 ... without trailing zeros;
// zero has no digits, exponent 0 and is never negative.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;

  bool isZero() const { return digits.empty(); }
};

// The finite value expanded to 18 significant decimal digits (correctly rounded), trailing
// zeros dropped.
DecimalDigits expandTo18Digits(Extended value);

// Keeps the first `count` digits and rounds half away from zero at the last digit kept;
// trailing zeros are dropped afterwards. A count of 0 keeps nothing: the value becomes
// 1 x 10^exponent when d1 >= 5 and zero otherwise; a negative count gives zero.
void roundHalfAwayToDigits(DecimalDigits& number, int count);

// The same digits as DecimalDigits, held without a string: number formatting starts from them
// wherever its quick path declines (rounded_digits_format.h).
struct RoundedDigits {
  bool negative = false;
  int exponent = 0;
  int length = 0;  // zero has no digits
  char digits[18];

  bool isZero() const { return length == 0; }
  std::string_view text() const { return {digits, static_cast<std::size_t>(length)}; }
};

// expandTo18Digits followed by roundHalfAwayToDigits(count), for 1 <= count <= 18: the same
// result, reached for most values without the slow exact expansion.
RoundedDigits roundToDigits(Extended value, int count);

// Rounds half away from zero at the decimal place 10^-decimals (decimals may be negative).
void roundHalfAwayToDecimals(DecimalDigits& number, int decimals);

// 10^k for |k| <= kTablePowers as a 64-bit significand and a binary exponent: 10^k is
// significand x 2^exponent within half a unit of the significand's last place, that is within
// 2^-64 relatively (the correctly rounded extended values); exact for 0 <= k <= 27. This covers
// every value a double can hold, even after the conversion of a density to cm^-3; values beyond
// take the exact path.
inline constexpr int kTablePowers = 360;

struct PowerOfTen {
  std::uint64_t significand;
  int exponent;
};

struct PowersOfTen {
  PowerOfTen power[2 * kTablePowers + 1];  // 10^k at power[k + kTablePowers]
  std::uint64_t exactInteger[20];          // 10^0 .. 10^19
  double halfDigitUnit[19];                // 0.5 x 10^-k, a little above
  PowersOfTen();
};

// The table, built at its first use (inline: the quick formatting looks for it at every number).
inline const PowersOfTen& powersOfTen() {
  static const PowersOfTen powers;
  return powers;
}

}  // namespace npc::detail
