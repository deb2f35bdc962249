#include "numbers/exact_exponent_text.h"

#include "numbers/number_text.h"

namespace npc {

std::string exactExponentText(double value) {
  // The 18-digit expansion always gives the double back; stop at the first shorter form that does.
  for (int precision = 2; precision < 18; ++precision) {
    std::string text = formatNumber(value, FloatFormat::ffExponent, precision, 4);
    if (storeDouble(parseNumberText(text)) == value) return text;
  }
  return formatNumber(value, FloatFormat::ffExponent, 18, 4);
}

}  // namespace npc
