#pragma once
// Numbers as text: the conversions between the texts of the input boxes, the
// results grid and the parameter file and the numbers of the engine.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "numbers/errors.h"

namespace npc {

// The model is defined at 80-bit extended precision; on x86-64 with GCC this is long double.
using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "Extended must be the 80-bit format with a 64-bit significand");

// The decimal separator of every number text the user sees or types. One constant, so that a
// regional setting can replace it later. The parameter file always uses '.', independently.
inline constexpr char kDecimalSeparator = '.';
// The thousands separator of the axis-label patterns, for the same reason.
inline constexpr char kThousandsSeparator = ',';

// Text to number. Leading and trailing spaces; optional sign; digits with an optional separator
// and fraction; optional exponent ('E' or 'e', optional sign, digits; a mark without digits is
// exponent 0; exponent digits are read while the exponent is below 500). "." alone is 0.
// The value is formed at extended precision. Anything else, or a value beyond the extended
// range, throws EConvertError("'<text>' は浮動小数点数ではありません").
Extended parseNumberText(const std::string& text);

// Smallest magnitude that rounds to infinity when stored into a double: DBL_MAX plus half of
// its unit in the last place (a tie there rounds to the even significand, that is to 2^1024).
inline constexpr Extended kDoubleOverflowThreshold = 0x1.fffffffffffff8p1023L;
static_assert(static_cast<Extended>(DBL_MAX) < kDoubleOverflowThreshold);

// Stores an extended value into a double: rounds to nearest; a finite value beyond the double
// range throws EOverflow and the caller's field is left unchanged (assign the result only).
// Inline: the engine stores a dozen values per bisection step.
inline double storeDouble(Extended value) {
  if (std::fabs(value) >= kDoubleOverflowThreshold && std::isfinite(value)) throw EOverflow();
  return static_cast<double>(value);
}

enum class FloatFormat { ffGeneral, ffExponent };

// Number formatting with a format, a precision (clamped to 2..18) and a digits count: the value
// is expanded to 18 significant digits, rounded half away from zero to `precision` digits and
// trailing zeros are dropped. Uses kDecimalSeparator. NaN and infinities give "NAN", "INF",
// "-INF". All conversions of this header leave the caller's floating-point environment (trap
// masks, rounding mode, flags) as they found it.
std::string formatNumber(Extended value, FloatFormat format, int precision, int digits);
// The same for a double, taken as the extended value it is (a sweep's T and Eg: read straight
// from the double's bits).
std::string formatNumber(double value, FloatFormat format, int precision, int digits);

// Plain number text: ffGeneral, precision 15, digits 0 (39, 1000, 0.5, 1E20).
std::string plainNumberText(Extended value);

// Chart axis label patterns: "#.#e-##", "#.#e-#", "#0.##", "#,##0.###" (and patterns built the
// same way). '#' optional digit, '0' required digit, '.' decimal point, ',' thousands
// separators, "e-" scientific with the exponent's sign only when negative. The 18-digit
// expansion is rounded half away from zero. Also: "e+" writes the exponent's sign always, '0'
// characters directly after the sign set the exponent's minimum digits; only the first
// ';'-section is used; quoted texts and other characters are copied as they stand; a pattern
// without digit places gives the plain number text; NaN and infinities as in formatNumber.
std::string formatPattern(const std::string& pattern, Extended value);

// Stream output of a double with the standard defaults: 6 significant digits, %g style,
// '.' always ("1e+16", "39", "1.23457e+06", "1e-05"); or with another count of significant
// digits, 1 to 17, as a stream with that precision writes it (7: "1234567"; 17 give every
// double back, and other counts are taken as the nearest of these).
std::string streamOutputDouble(double value, int precision = 6);

// Stream input of doubles from a text, with the failed state of a standard input stream:
// leading white space skipped; optional sign, digits with optional '.' and fraction (at least one
// digit), optional exponent ('e'/'E', optional sign, at least one digit). Reading stops at the
// first character that cannot continue the number. When no number can be read the target keeps
// its value and the reader fails; every later read then does nothing.
//
// The text is either given whole or taken from a source piece by piece as reading goes on: then
// only the current piece and a few characters of look-ahead are held, however long the text or
// a number in it (a number keeps its first 800 significant digits and whether any digit after
// them is not zero, which decides its rounding to a double as all of its digits would).
class DoubleStreamInput {
 public:
  // Writes up to `capacity` further characters of the text into `buffer` and returns how many;
  // 0 at the end of the text.
  using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

  explicit DoubleStreamInput(std::string text);
  DoubleStreamInput(Source source, std::size_t pieceCharacters);

  // Reads the next number into target; returns false (target unchanged) when the reader fails.
  bool read(double& target);
  // Skips `characters` when the text goes on with exactly them here (a byte-order mark at the
  // start); returns whether it did. Looks ahead no further than their length.
  bool skipIfNext(std::string_view characters);
  // Takes up to `maxCharacters` characters of the text from the current position on, as they
  // stand (the rest of a file after its numbers).
  std::string takeText(std::size_t maxCharacters);
  bool failed() const { return failure_ != Failure::None; }
  // Marks the reader failed, as an input stream whose file could not be opened.
  void fail() {
    if (failure_ == Failure::None) failure_ = Failure::Marked;
  }

  // Why the reader failed: only white space was left; the next characters are no number; or
  // the number lies beyond the double range.
  enum class Failure { None, Marked, EndOfText, NotANumber, BeyondDoubleRange };
  Failure failure() const { return failure_; }

  // Where the reader stands in the text: after the last number read, or where the failed read
  // stopped.
  std::size_t position() const { return discarded_ + pos_; }
  // How many characters of the text have been taken from the source so far (the whole text
  // when it was given whole).
  std::size_t charactersTaken() const { return discarded_ + buffer_.size(); }

 private:
  // The character `ahead` places after the current one, or -1 past the end of the text.
  int peek(std::size_t ahead);
  void takeMore(std::size_t needed);

  std::string buffer_;          // the text from position discarded_ on
  std::size_t pos_ = 0;         // the current character within buffer_
  std::size_t discarded_ = 0;   // characters dropped from the front of buffer_
  Source source_;
  std::size_t pieceCharacters_ = 0;
  bool sourceEnded_ = true;
  Failure failure_ = Failure::None;
};

}  // namespace npc
