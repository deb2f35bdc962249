// Text to number, number to text: the five conversions between the program's texts and numbers
// (the axis-label patterns are in format_pattern.cpp).
#include "numbers/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "numbers/decimal_digits.h"
#include "numbers/fp_environment_guard.h"

namespace npc {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// White space of a standard input stream in the "C" locale.
bool isStreamWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The number as "[-]<digits>e<exponent>", with the decimal point already moved into the
// exponent: the C library reads this text the same way in every locale.
std::string normalisedNumberText(bool negative, const std::string& digits, long long exponent) {
  std::string text;
  if (negative) text += '-';
  text += digits.empty() ? std::string("0") : digits;
  text += 'e';
  text += std::to_string(exponent);
  return text;
}


std::string nonFiniteText(Extended value) {
  if (std::isnan(value)) return "NAN";
  return std::signbit(value) ? "-INF" : "INF";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text to number

Extended parseNumberText(const std::string& text) {
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;

  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  std::string digits;  // integer and fraction digits, the separator left out
  long long fractionDigitCount = 0;
  bool sawDigitOrSeparator = false;
  while (i < length && isAsciiDigit(text[i])) {
    digits += text[i++];
    sawDigitOrSeparator = true;
  }
  if (i < length && text[i] == kDecimalSeparator) {
    ++i;
    sawDigitOrSeparator = true;
    while (i < length && isAsciiDigit(text[i])) {
      digits += text[i++];
      ++fractionDigitCount;
    }
  }
  if (!sawDigitOrSeparator) throw EConvertError::notANumber(text);

  long long exponent = 0;
  if (i < length && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
      exponentNegative = text[i] == '-';
      ++i;
    }
    // Exponent digits are read while the exponent is below 500 (a mark without digits is 0).
    int exponentValue = 0;
    while (i < length && isAsciiDigit(text[i]) && exponentValue < 500) {
      exponentValue = exponentValue * 10 + (text[i++] - '0');
    }
    exponent = exponentNegative ? -exponentValue : exponentValue;
  }

  while (i < length && text[i] == ' ') ++i;
  if (i != length) throw EConvertError::notANumber(text);

  const std::string normalised =
      normalisedNumberText(negative, digits, exponent - fractionDigitCount);
  Extended value;
  {
    detail::DefaultFloatingPointEnvironment defaultEnvironment;
    value = std::strtold(normalised.c_str(), nullptr);
  }
  // Beyond the extended range (only an overflow: a value below the smallest subnormal reads
  // as zero, as the class library's conversion gives it).
  if (std::isinf(value)) throw EConvertError::notANumber(text);
  return value;
}

// ---------------------------------------------------------------------------------------------
// Storing into a double

// ---------------------------------------------------------------------------------------------
// Number formatting (ffGeneral, ffExponent) and plain number text

std::string formatNumber(Extended value, FloatFormat format, int precision, int digits) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  precision = std::clamp(precision, 2, 18);

  detail::DecimalDigits number = detail::expandAndRoundToDigits(value, precision);
  const std::string& d = number.digits;
  const int e = number.exponent;  // the value is 0.d1d2... x 10^e

  std::string text;
  if (number.negative) text += '-';

  if (format == FloatFormat::ffGeneral) {
    if (number.isZero()) return "0";
    if (e > precision || e < -3) {
      text += d[0];
      if (d.size() > 1) {
        text += kDecimalSeparator;
        text.append(d, 1);
      }
      text += 'E';
      text += std::to_string(e - 1);
    } else if (e <= 0) {
      text += '0';
      text += kDecimalSeparator;
      text.append(static_cast<std::size_t>(-e), '0');
      text += d;
    } else {
      const auto integerDigits = static_cast<std::size_t>(e);
      if (d.size() <= integerDigits) {
        text += d;
        text.append(integerDigits - d.size(), '0');
      } else {
        text.append(d, 0, integerDigits);
        text += kDecimalSeparator;
        text.append(d, integerDigits);
      }
    }
    return text;
  }

  // ffExponent: d.ddd...E+x, the mantissa padded with zeros to `precision` digits, the exponent
  // to `digits` digits (0 to 3). Put together in a buffer: this runs for every row of a sweep.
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
  for (unsigned magnitude = static_cast<unsigned>(std::abs(writtenExponent));;) {
    *--exponentStart = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    if (magnitude == 0) break;
  }
  const auto exponentLength = static_cast<int>(exponentEnd - exponentStart);
  if (digits >= 0 && digits <= 3) {
    for (int pad = exponentLength; pad < digits; ++pad) *out++ = '0';
  }
  out = std::copy(exponentStart, exponentEnd, out);
  return std::string(buffer, out);
}

std::string plainNumberText(Extended value) {
  return formatNumber(value, FloatFormat::ffGeneral, 15, 0);
}

// ---------------------------------------------------------------------------------------------
// Stream output of a double

std::string streamOutputDouble(double value) {
  // std::to_chars with a precision is printf's "%.6g" in the "C" locale, whatever the global
  // locale: 6 significant digits, trailing zeros and point dropped, e+XX with two or more
  // exponent digits when the exponent is below -4 or at least 6. NaN and infinities come out
  // as "nan", "inf" and "-inf", as from an output stream.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

// ---------------------------------------------------------------------------------------------
// Stream input of doubles

DoubleStreamInput::DoubleStreamInput(std::string text) : text_(std::move(text)) {}

bool DoubleStreamInput::read(double& target) {
  if (failed_) return false;
  const std::size_t length = text_.size();
  std::size_t i = pos_;
  while (i < length && isStreamWhiteSpace(text_[i])) ++i;

  bool negative = false;
  if (i < length && (text_[i] == '+' || text_[i] == '-')) {
    negative = text_[i] == '-';
    ++i;
  }
  std::string digits;
  long long fractionDigitCount = 0;
  while (i < length && isAsciiDigit(text_[i])) digits += text_[i++];
  if (i < length && text_[i] == '.') {
    ++i;
    while (i < length && isAsciiDigit(text_[i])) {
      digits += text_[i++];
      ++fractionDigitCount;
    }
  }
  if (digits.empty()) {
    pos_ = i;
    failed_ = true;
    return false;
  }

  long long exponent = 0;
  if (i < length && (text_[i] == 'e' || text_[i] == 'E')) {
    std::size_t j = i + 1;
    bool exponentNegative = false;
    if (j < length && (text_[j] == '+' || text_[j] == '-')) {
      exponentNegative = text_[j] == '-';
      ++j;
    }
    if (j < length && isAsciiDigit(text_[j])) {
      // Large enough for every double; larger exponents only saturate (overflow or zero).
      constexpr long long kExponentLimit = 1'000'000'000;
      long long exponentValue = 0;
      while (j < length && isAsciiDigit(text_[j])) {
        if (exponentValue < kExponentLimit) exponentValue = exponentValue * 10 + (text_[j] - '0');
        ++j;
      }
      exponent = exponentNegative ? -exponentValue : exponentValue;
      i = j;
    }
    // Otherwise the number ends before the 'e'.
  }
  pos_ = i;

  const std::string normalised =
      normalisedNumberText(negative, digits, exponent - fractionDigitCount);
  double value;
  {
    detail::DefaultFloatingPointEnvironment defaultEnvironment;
    value = std::strtod(normalised.c_str(), nullptr);
  }
  if (std::isinf(value)) {  // beyond the double range: a failed read
    failed_ = true;
    return false;
  }
  target = value;
  return true;
}

}  // namespace npc
