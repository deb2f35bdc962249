// Texts with as few digits as give the double back: one search, three ways of writing and
// reading a number.
#include "numbers/exact_number_text.h"

#include <cmath>

#include "numbers/number_text.h"

namespace npc {

namespace {

// The text of the fewest significant digits from `fewest` on that `givesBack` accepts, else the
// text of `most` digits, which always gives a finite double back. A value that no text gives
// back (NaN, an infinity) gets the text of `fewest` digits.
template <class TextOfDigits, class GivesBack>
std::string fewestDigitsThatGiveBack(double value, int fewest, int most, TextOfDigits textOf,
                                     GivesBack givesBack) {
  if (!std::isfinite(value)) return textOf(fewest);
  for (int digits = fewest; digits < most; ++digits) {
    std::string text = textOf(digits);
    if (givesBack(text)) return text;
  }
  return textOf(most);
}

// As Run reads a box: the text-to-number conversion, then stored into a double.
bool textToNumberGivesBack(const std::string& text, double value) {
  // Next to the largest double a short text rounds up beyond the double range (1.79769e308
  // gives 1.8E+308): such a text would not store, and more digits follow.
  const Extended back = parseNumberText(text);
  return std::fabs(back) < kDoubleOverflowThreshold && storeDouble(back) == value;
}

}  // namespace

// The 18-digit expansion is correctly rounded, and its text read at extended precision and
// stored into a double always gives the double back; 17 digits (rounded from the expansion,
// then read through extended precision: two roundings each way) need not.

std::string exactExponentText(double value) {
  return fewestDigitsThatGiveBack(
      value, 2, 18,
      [value](int digits) { return formatNumber(value, FloatFormat::ffExponent, digits, 4); },
      [value](const std::string& text) { return textToNumberGivesBack(text, value); });
}

std::string exactPlainNumberText(double value) {
  return fewestDigitsThatGiveBack(
      value, 15, 18,
      [value](int digits) { return formatNumber(value, FloatFormat::ffGeneral, digits, 0); },
      [value](const std::string& text) { return textToNumberGivesBack(text, value); });
}

std::string exactStreamOutputDouble(double value) {
  // 17 significant digits, correctly rounded and read back by a correctly rounding input, give
  // every double back.
  return fewestDigitsThatGiveBack(
      value, 6, 17, [value](int digits) { return streamOutputDouble(value, digits); },
      [value](const std::string& text) {
        DoubleStreamInput input(text);
        double back = 0;
        return input.read(back) && back == value;
      });
}

}  // namespace npc
