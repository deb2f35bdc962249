#pragma once
// Internal to numbers/: the decimal expansion that every number formatting starts from.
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

// The same digits as DecimalDigits, held without a string: the formatting of every row of a
// sweep starts from them.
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

}  // namespace npc::detail
