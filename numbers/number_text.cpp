// Text to number, number to text: the conversions between the program's texts and numbers but
// number formatting (number_format.cpp) and the axis-label patterns (format_pattern.cpp).
#include "numbers/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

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
// Stream output of a double

std::string streamOutputDouble(double value, int precision) {
  // std::to_chars with a precision is printf's "%.<precision>g" in the "C" locale, whatever the
  // global locale: that many significant digits (6 by default), trailing zeros and point
  // dropped, e+XX with two or more exponent digits when the exponent is below -4 or at least
  // the precision. NaN and infinities come out as "nan", "inf" and "-inf", as from an output
  // stream.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::general, std::clamp(precision, 1, 17));
  return std::string(buffer, result.ptr);
}

// ---------------------------------------------------------------------------------------------
// Stream input of doubles

DoubleStreamInput::DoubleStreamInput(std::string text) : buffer_(std::move(text)) {}

DoubleStreamInput::DoubleStreamInput(Source source, std::size_t pieceCharacters)
    : source_(std::move(source)),
      pieceCharacters_(std::max<std::size_t>(pieceCharacters, 1)),
      sourceEnded_(false) {}

void DoubleStreamInput::takeMore(std::size_t needed) {
  // Drop what has been read, then take pieces until `needed` characters are held.
  buffer_.erase(0, pos_);
  discarded_ += pos_;
  pos_ = 0;
  while (!sourceEnded_ && buffer_.size() < needed) {
    const std::size_t held = buffer_.size();
    buffer_.resize(held + pieceCharacters_);
    const std::size_t got = source_(buffer_.data() + held, pieceCharacters_);
    buffer_.resize(held + std::min(got, pieceCharacters_));
    if (got == 0) sourceEnded_ = true;
  }
}

int DoubleStreamInput::peek(std::size_t ahead) {
  if (pos_ + ahead >= buffer_.size()) {
    if (sourceEnded_) return -1;
    takeMore(ahead + 1);
    if (pos_ + ahead >= buffer_.size()) return -1;
  }
  return static_cast<unsigned char>(buffer_[pos_ + ahead]);
}

namespace {

bool isDigitCode(int c) { return c >= '0' && c <= '9'; }

// The digits of a number as they are read: the first kKeptDigits significant ones, and whether
// any digit after them is not zero. A decimal number whose rounding to a double is in doubt at
// its 768th significant digit does not exist (every midpoint between two doubles has at most 767
// of them), so the kept digits and a final 1 for the dropped non-zero ones round as all digits.
class NumberDigits {
 public:
  static constexpr std::size_t kKeptDigits = 800;

  void integerDigit(char c) {
    sawDigit_ = true;
    if (significant_.empty() && c == '0') return;  // a leading zero
    if (significant_.size() < kKeptDigits) {
      significant_ += c;
    } else {
      ++droppedIntegerDigits_;
      if (c != '0') droppedNonZero_ = true;
    }
  }
  void fractionDigit(char c) {
    sawDigit_ = true;
    if (significant_.size() < kKeptDigits) {
      if (!(significant_.empty() && c == '0')) significant_ += c;
      ++fractionDigits_;  // kept, or a zero between the point and the first significant digit
    } else if (c != '0') {
      droppedNonZero_ = true;
    }
  }
  bool sawDigit() const { return sawDigit_; }

  // The value as "[-]<digits>e<exponent>" for the C library, in every locale the same.
  std::string normalisedText(bool negative, long long exponent) const {
    std::string digits = significant_.empty() ? std::string("0") : significant_;
    long long scale = exponent + droppedIntegerDigits_ - fractionDigits_;
    if (droppedNonZero_) {
      digits += '1';
      --scale;
    }
    return normalisedNumberText(negative, digits, scale);
  }

 private:
  std::string significant_;
  long long fractionDigits_ = 0;
  long long droppedIntegerDigits_ = 0;
  bool droppedNonZero_ = false;
  bool sawDigit_ = false;
};

}  // namespace

bool DoubleStreamInput::skipIfNext(std::string_view characters) {
  if (failed()) return false;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (peek(i) != static_cast<unsigned char>(characters[i])) return false;
  }
  pos_ += characters.size();
  return true;
}

std::string DoubleStreamInput::takeText(std::size_t maxCharacters) {
  if (pos_ + maxCharacters > buffer_.size() && !sourceEnded_) takeMore(maxCharacters);
  const std::string text = buffer_.substr(pos_, maxCharacters);
  pos_ += text.size();
  return text;
}

bool DoubleStreamInput::read(double& target) {
  if (failed()) return false;
  while (peek(0) >= 0 && isStreamWhiteSpace(static_cast<char>(peek(0)))) ++pos_;
  if (peek(0) < 0) {
    failure_ = Failure::EndOfText;
    return false;
  }

  bool negative = false;
  if (peek(0) == '+' || peek(0) == '-') {
    negative = peek(0) == '-';
    ++pos_;
  }
  NumberDigits digits;
  while (isDigitCode(peek(0))) digits.integerDigit(buffer_[pos_++]);
  if (peek(0) == '.') {
    ++pos_;
    while (isDigitCode(peek(0))) digits.fractionDigit(buffer_[pos_++]);
  }
  if (!digits.sawDigit()) {
    failure_ = Failure::NotANumber;
    return false;
  }

  long long exponent = 0;
  if (peek(0) == 'e' || peek(0) == 'E') {
    std::size_t signLength = 0;
    bool exponentNegative = false;
    if (peek(1) == '+' || peek(1) == '-') {
      exponentNegative = peek(1) == '-';
      signLength = 1;
    }
    if (isDigitCode(peek(1 + signLength))) {
      pos_ += 1 + signLength;
      // Far beyond every double and every count of digits a file can hold; larger exponents
      // only saturate (overflow or zero).
      constexpr long long kExponentLimit = 1'000'000'000'000'000;
      long long exponentValue = 0;
      while (isDigitCode(peek(0))) {
        if (exponentValue < kExponentLimit) exponentValue = exponentValue * 10 + (buffer_[pos_] - '0');
        ++pos_;
      }
      exponent = exponentNegative ? -exponentValue : exponentValue;
    }
    // Otherwise the number ends before the 'e'.
  }

  const std::string normalised = digits.normalisedText(negative, exponent);
  double value;
  {
    detail::DefaultFloatingPointEnvironment defaultEnvironment;
    value = std::strtod(normalised.c_str(), nullptr);
  }
  if (std::isinf(value)) {  // beyond the double range: a failed read
    failure_ = Failure::BeyondDoubleRange;
    return false;
  }
  target = value;
  return true;
}

}  // namespace npc
