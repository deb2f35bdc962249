#pragma once
// Internal to numbers/: number formatting (ffGeneral, ffExponent) put together from the rounded
// digits of decimal_digits.h, one case at a time. Every finite value and every precision can
// take it: formatNumber (number_format.cpp) sends it the values its quick path declines, and
// the differential tests hold the quick path to it.
#include <string>

#include "numbers/decimal_digits.h"
#include "numbers/number_text.h"

namespace npc::detail {

// The text of `number` (the value rounded to `precision` digits, 2 <= precision <= 18) in
// `format`, the exponent of ffExponent padded to `digits` digits (0 to 3).
std::string textOfRoundedDigits(const RoundedDigits& number, FloatFormat format, int precision,
                                int digits);

// formatNumber's result for any value: NaN and infinities as their texts, finite values through
// the digits of roundToDigits (precision clamped to 2..18).
std::string formatNumberByRoundedDigits(Extended value, FloatFormat format, int precision, int digits);

}  // namespace npc::detail
