#include "numbers/exact_exponent_text.h"

#include <cmath>

#include "numbers/number_text.h"

namespace npc {

std::string exactExponentText(double value) {
  // The 18-digit expansion always gives the double back; stop at the first shorter form that does.
  for (int precision = 2; precision < 18; ++precision) {
    std::string text = formatNumber(value, FloatFormat::ffExponent, precision, 4);
    // Next to the largest double a short text rounds up beyond the double range (1.79769e308
    // gives 1.8E+308): such a text would not store, and more digits follow.
    const Extended back = parseNumberText(text);
    if (std::fabs(back) < kDoubleOverflowThreshold && storeDouble(back) == value) return text;
  }
  return formatNumber(value, FloatFormat::ffExponent, 18, 4);
}

}  // namespace npc
