// Number formatting put together from the rounded digits (the path every value can take).
#include "numbers/rounded_digits_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace npc::detail {

// Lays out decimal digits that are already rounded, so nothing here rounds again. The entry point
// formatNumberByRoundedDigits answers NaN and infinities itself, clamps the precision, and passes
// the digits from roundToDigits to textOfRoundedDigits. That function builds the text in a fixed
// stack buffer with no bounds checks of its own, so it relies on a precision of at most 18.
std::string textOfRoundedDigits(const RoundedDigits& number, FloatFormat format, int precision,
                                int digits) {
  const std::string_view d = number.text();
  const int e = number.exponent;  // the value is 0.d1d2... x 10^e

  if (format == FloatFormat::ffGeneral) {
    // Returns before the sign is written, so a negative zero gives "0" here, while ffExponent
    // keeps its minus.
    if (number.isZero()) return "0";
    // Put together in a buffer (at most 18 digits, a sign, a point, three zeros and an exponent).
    char buffer[64];
    char* out = buffer;
    if (number.negative) *out++ = '-';
    // With precision 15, 1E20 has e = 21 and takes this branch; 0.0001 has e = -3 and stays plain,
    // 0.00001 has e = -4 and becomes 1E-5.
    if (e > precision || e < -3) {
      *out++ = d[0];
      if (d.size() > 1) {
        *out++ = kDecimalSeparator;
        out = std::copy(d.begin() + 1, d.end(), out);
      }
      *out++ = 'E';
      const auto written = std::to_chars(out, buffer + sizeof buffer, e - 1);
      out = written.ptr;
    } else if (e <= 0) {
      *out++ = '0';
      *out++ = kDecimalSeparator;
      out = std::fill_n(out, -e, '0');
      out = std::copy(d.begin(), d.end(), out);
    } else {
      const auto integerDigits = static_cast<std::size_t>(e);
      // 1000 is the digit 1 with e = 4, so three zeros follow; 39.5 is 395 with e = 2, split after
      // 39.
      if (d.size() <= integerDigits) {
        out = std::copy(d.begin(), d.end(), out);
        out = std::fill_n(out, integerDigits - d.size(), '0');
      } else {
        out = std::copy(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(integerDigits), out);
        *out++ = kDecimalSeparator;
        out = std::copy(d.begin() + static_cast<std::ptrdiff_t>(integerDigits), d.end(), out);
      }
    }
    return std::string(buffer, out);
  }

  // ffExponent: d.ddd...E+x, the mantissa padded with zeros to `precision` digits, the exponent
  // to `digits` digits (0 to 3).
  char buffer[64];
  char* out = buffer;
  if (number.negative) *out++ = '-';
  const std::size_t significant = number.isZero() ? 1 : d.size();  // never above precision
  *out++ = number.isZero() ? '0' : d[0];
  *out++ = kDecimalSeparator;
  for (std::size_t i = 1; i < static_cast<std::size_t>(precision); ++i) *out++ = i < significant ? d[i] : '0';
  const int writtenExponent = number.isZero() ? 0 : e - 1;
  *out++ = 'E';
  *out++ = writtenExponent < 0 ? '-' : '+';
  char exponentText[16];
  char* exponentEnd = exponentText + sizeof exponentText;
  char* exponentStart = exponentEnd;
  // Tests for zero only after writing a digit, so exponent 0 still gives "0".
  for (unsigned magnitude = static_cast<unsigned>(std::abs(writtenExponent));;) {
    *--exponentStart = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    if (magnitude == 0) break;
  }
  const auto exponentLength = static_cast<int>(exponentEnd - exponentStart);
  // A digits count outside 0 to 3 adds no padding, and a longer exponent is never cut.
  if (digits >= 0 && digits <= 3) {
    for (int pad = exponentLength; pad < digits; ++pad) *out++ = '0';
  }
  out = std::copy(exponentStart, exponentEnd, out);
  return std::string(buffer, out);
}

std::string formatNumberByRoundedDigits(Extended value, FloatFormat format, int precision, int digits) {
  if (!std::isfinite(value)) {
    if (std::isnan(value)) return "NAN";
    return std::signbit(value) ? "-INF" : "INF";
  }
  // Rounding and layout must share the clamped value, since ffExponent pads to it.
  precision = std::clamp(precision, 2, 18);
  return textOfRoundedDigits(roundToDigits(value, precision), format, precision, digits);
}

}  // namespace npc::detail
