// Number formatting (ffGeneral, ffExponent) and the plain number text. Every row of a sweep is
// five of these texts, formed on the workers: the common case (a normal value of the double
// range, up to 8 digits) is rounded in integers with one multiplication and written without a
// loop, a double read straight from its bits; every other value, and the few that lie too close
// to a rounding boundary for that, take the path through the rounded digits
// (rounded_digits_format.h), which gives the same text (test_quick_number_format.cpp holds the
// two to each other). No floating-point operation runs on the quick path: it leaves no flag.
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

#include "numbers/decimal_digits.h"
#include "numbers/number_text.h"
#include "numbers/rounded_digits_format.h"

namespace npc {

namespace {

__extension__ using Wide = unsigned __int128;

constexpr int kQuickDigits = 8;  // precisions the quick path answers (the grid's is 8)

// 10^(count-18)/2 in units of 2^-64, rounded up: half a unit of the 18th significant digit, as
// a fraction of a unit of the count-th (the exact expansion's own rounding).
constexpr std::uint64_t halfUnitOf18thDigit(int count) {
  std::uint64_t unit = 1;
  for (int i = count; i < 18; ++i) unit *= 10;
  return ((std::uint64_t{1} << 63) + unit - 1) / unit;
}
constexpr auto kHalfUnitOf18thDigit = [] {
  struct Table {
    std::uint64_t of[kQuickDigits + 1];
  } table{};
  for (int count = 1; count <= kQuickDigits; ++count) table.of[count] = halfUnitOf18thDigit(count);
  return table;
}();

constexpr auto kPowerOfTen = [] {
  struct Table {
    std::uint64_t of[20];
  } table{};
  table.of[0] = 1;
  for (int k = 1; k < 20; ++k) table.of[k] = table.of[k - 1] * 10;
  return table;
}();

// n < 10^8 as its eight decimal digits, one a byte, the first digit in the lowest byte (the
// first in memory): each step splits all of the halves at once (10000s into 100s, 100s into
// 10s) by multiplications that divide exactly in this range.
inline std::uint64_t eightDigitBytes(std::uint32_t n) {
  const std::uint64_t tenThousands = (n / 10000) | (std::uint64_t{n % 10000} << 32);
  const std::uint64_t hundreds = ((tenThousands * 10486) >> 20) & 0x0000007F0000007FULL;
  const std::uint64_t hundredPairs = ((tenThousands - 100 * hundreds) << 16) + hundreds;
  std::uint64_t tens = ((hundredPairs * 103) >> 10) & 0x000F000F000F000FULL;
  tens += (hundredPairs - 10 * tens) << 8;
  return tens;
}

constexpr std::uint64_t kAsciiZeros = 0x3030303030303030ULL;

// A value rounded to `count` significant digits: 0.d1...dcount x 10^exponent, the digits as 8
// places (every digit, trailing zeros too, then '0'), the first place in the lowest byte of the
// word; `length` counts the digits without the trailing zeros (zero has none). Held in registers:
// the text is put together from the word.
struct QuickDigits {
  bool negative = false;
  int exponent = 0;
  int length = 0;
  std::uint64_t places = kAsciiZeros;
};

// A finite value's sign, 64-bit significand M (M >= 2^63 unless the value is zero) and binary
// exponent b: the value is M x 2^(b-63).
struct BinaryValue {
  bool negative;
  std::uint64_t significand;
  int binaryExponent;
};

// The rounding of roundToDigits (the exact 18-digit expansion, rounded half away from zero at
// `count` digits), in integers: |value| = M x 2^(b-63), times the table's 10^k = T x 2^t, is the
// 128-bit product M T, exact but for the table's rounding (2^-64 relatively). k = count - E0 for
// E0 = floor(b log10 2) + 1, the decimal exponent of 2^b: the value's own is E0 or E0 + 1, so the
// product's integer part has count or count + 1 digits, the last of the latter being a digit of
// the fraction. Declines (returns false) for counts above 8, for values beyond the table, and
// those so close to a rounding boundary of the exact expansion that the table's error or the
// expansion's own rounding could decide (but exact ties where 10^k is exact).
[[gnu::always_inline]] inline bool roundQuickly(const BinaryValue& value, int count, QuickDigits& number) {
  if (count > kQuickDigits) return false;
  if (value.significand == 0) return true;  // zero, also -0, has no digits and no sign
  const int binaryExponent = value.binaryExponent;  // 2^b <= |value| < 2^(b+1)
  // 78913 / 2^18 is log10 2 to six digits: floor(b log10 2) for these b, or one off (then the
  // range checks of the digits below decline).
  if (binaryExponent < -1150 || binaryExponent > 1150) return false;
  int exponent = ((binaryExponent * 78913) >> 18) + 1;
  const int k = count - exponent;
  if (k < -detail::kTablePowers || k > detail::kTablePowers) return false;
  const detail::PowerOfTen& power = detail::powersOfTen().power[k + detail::kTablePowers];
  const Wide product = static_cast<Wide>(value.significand) * power.significand;  // 2^126 .. 2^128
  const int shift = 63 - binaryExponent - power.exponent;  // the scaled value is product x 2^-shift
  if (shift < 65 || shift > 127) return false;
  const auto whole = static_cast<std::uint64_t>(product >> shift);
  // The fraction in units of 2^-64 (truncated: within one unit).
  const auto fraction = static_cast<std::uint64_t>((product << (128 - shift)) >> 64);
  const std::uint64_t lower = kPowerOfTen.of[count - 1];
  const std::uint64_t upper = kPowerOfTen.of[count];
  if (whole < lower || whole >= 10 * upper) return false;

  // The scaled value is within whole x 2^-64 of the exact one (the table), the fraction within
  // 2^-64, and the exact 18-digit expansion within half a unit of its 18th digit of the value:
  // whether that expansion's digits beyond `count` reach one half is certain only outside these
  // margins (taken a little generously). All in units of 2^-64 of the product's last digit.
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  std::uint64_t digits = 0;
  bool roundUp = false;
  // Within the margins only an exact tie is certain: with 10^k exact in the table (0 <= k <= 27:
  // 10^k = 5^k 2^k, and 5^27 < 2^64) the product is the scaled value itself, and a value that is
  // an exact tie at `count` digits has count + 1 of them, so the 18-digit expansion is exact too
  // and rounds half away from zero, up.
  const bool exactPower = k >= 0 && k <= 27;
  const Wide fractionBits = product << (128 - shift);  // the whole fraction, from the top bit
  if (whole < upper) {
    const std::uint64_t margin = kHalfUnitOf18thDigit.of[count] + whole + 4;
    const std::uint64_t distance = fraction >= kHalf ? fraction - kHalf : kHalf - fraction;
    if (distance > margin) {
      roundUp = fraction > kHalf;
    } else if (exactPower && fractionBits == Wide{1} << 127) {
      roundUp = true;
    } else {
      return false;
    }
    digits = whole;
  } else {
    // The last digit of the product is the first one dropped: the boundary is at r + fraction = 5.
    const std::uint64_t margin = 10 * kHalfUnitOf18thDigit.of[count] + whole + 4;
    digits = whole / 10;
    const std::uint64_t r = whole - 10 * digits;
    if ((r == 5 && fraction <= margin && !(exactPower && fractionBits == 0)) ||
        (r == 4 && fraction >= 0 - margin)) {
      return false;
    }
    roundUp = r >= 5;
    ++exponent;
  }
  digits += roundUp ? 1 : 0;
  if (digits == upper) {  // 99..9 rounded up to 10^count
    digits = lower;
    ++exponent;
  }

  // The places; the trailing zeros are its high zero bytes.
  const std::uint64_t places = eightDigitBytes(static_cast<std::uint32_t>(digits * kPowerOfTen.of[8 - count]));
  number.length = 8 - __builtin_clzll(places) / 8;
  number.places = places + kAsciiZeros;
  number.negative = value.negative;
  number.exponent = exponent;
  return true;
}

// The written exponent's digits (magnitude below 1000 here), at least `minimumDigits` of them,
// as bytes of a word, the first in the lowest byte; `length` is set to their count.
inline std::uint64_t exponentDigitBytes(unsigned magnitude, int minimumDigits, int& length) {
  const unsigned hundreds = magnitude / 100;
  const unsigned tens = magnitude / 10 % 10;
  const unsigned units = magnitude % 10;
  const std::uint64_t threeDigits = ('0' + hundreds) | ('0' + tens) << 8 | ('0' + units) << 16;
  const int own = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  length = std::min(std::max(own, minimumDigits), 3);
  return threeDigits >> (8 * (3 - length));
}

// The bytes below byte `count` (0 to 16) of a 16-byte word.
inline Wide lowBytes(Wide word, int count) {
  return count >= 16 ? word : word & ((Wide{1} << (8 * count)) - 1);
}

// The text of a value the quick path has rounded (formatNumber's rules), put together in a
// 16-byte word (the first character in the lowest byte): with at most 8 digits every text has at
// most 15 characters. Returns its length.
[[gnu::always_inline]] inline int textOfQuickDigits(const QuickDigits& number, FloatFormat format,
                                                   int precision, int digits, Wide& text) {
  const int e = number.exponent;  // the value is 0.d1d2... x 10^e
  const int length = number.length;
  const Wide places = number.places;  // place i in byte i
  constexpr Wide kPoint = static_cast<unsigned char>(kDecimalSeparator);
  // d1.d2d3...: `shown` digits with the point after the first.
  const auto firstDigitAndPoint = [&](int shown) {
    return lowBytes((places & 0xFF) | kPoint << 8 | (places >> 8) << 16, shown + 1);
  };
  // The mantissa text of `size` characters, then E, the sign when it is written, the digits.
  const auto withExponent = [](Wide mantissa, int size, int exponent, bool signAlways, int minimumDigits,
                               int& total) {
    int exponentLength = 0;
    const std::uint64_t exponentDigits =
        exponentDigitBytes(static_cast<unsigned>(std::abs(exponent)), minimumDigits, exponentLength);
    const bool sign = exponent < 0 || signAlways;
    const std::uint64_t mark = 'E' | static_cast<std::uint64_t>(exponent < 0 ? '-' : '+') << 8;
    total = size + 1 + (sign ? 1 : 0) + exponentLength;
    return mantissa | Wide{(sign ? mark : 'E') | exponentDigits << (sign ? 16 : 8)} << (8 * size);
  };

  int total = 0;
  if (format == FloatFormat::ffGeneral) {
    if (length == 0) {
      text = '0';
      total = 1;
    } else if (e > precision || e < -3) {
      // d1[.d2...]E-x: one digit before the point, the exponent as few digits as it has.
      const int size = length > 1 ? length + 1 : 1;
      text = withExponent(length > 1 ? firstDigitAndPoint(length) : places & 0xFF, size, e - 1, false, 1, total);
    } else if (e <= 0) {
      // 0.000ddd: up to three zeros after the point.
      const int zeros = -e;
      text = '0' | kPoint << 8 | lowBytes(Wide{0x30303030}, zeros) << 16 | lowBytes(places, length) << (8 * (zeros + 2));
      total = 2 + zeros + length;
    } else if (length <= e) {
      // An integer: the digits, then zeros up to the point (e <= precision: within the places).
      text = lowBytes(places, e);
      total = e;
    } else {
      // The integer digits, the point, the rest.
      text = lowBytes(places, e) | kPoint << (8 * e) | (lowBytes(places, length) << 8 & ~lowBytes(~Wide{0}, e + 1));
      total = length + 1;
    }
  } else {
    // ffExponent: d.ddd...E+x, every one of the `precision` digits, the exponent to `digits`
    // digits (0 to 3).
    text = withExponent(firstDigitAndPoint(precision), precision + 1, length == 0 ? 0 : e - 1, true,
                        digits >= 0 && digits <= 3 ? digits : 1, total);
  }
  if (number.negative) {
    text = text << 8 | '-';
    ++total;
  }
  return total;
}

// A text of at most 15 characters (the first in the lowest byte of `word`), stored straight into
// the string's own characters as two words: the first eight characters and the last eight, the
// very pieces in which a copy of the string reads them back (it then takes them from the stores
// still on their way, without waiting). One string, returned on every path, is built in the
// caller's place.
[[gnu::always_inline]] inline std::string stringOfShortText(Wide word, int length) {
  std::string text(15, '0');
  const auto first = static_cast<std::uint64_t>(word);
  std::memcpy(text.data(), &first, sizeof first);
  if (length > 8) {
    const auto last = static_cast<std::uint64_t>(word >> (8 * (length - 8)));
    std::memcpy(text.data() + length - 8, &last, sizeof last);
  }
  text.erase(static_cast<std::size_t>(length));
  return text;
}

// formatNumber for a zero or normal value; `otherwise` gives the text where the quick path
// declines. Every path returns a string made in the caller's place.
template <class Otherwise>
[[gnu::always_inline]] inline std::string formatDecoded(const BinaryValue& value, FloatFormat format,
                                                        int precision, int digits, Otherwise otherwise) {
  QuickDigits number;
  if (!roundQuickly(value, precision, number)) return otherwise();
  Wide text = 0;
  const int length = textOfQuickDigits(number, format, precision, digits, text);
  return stringOfShortText(text, length);
}

}  // namespace

std::string formatNumber(Extended value, FloatFormat format, int precision, int digits) {
  precision = std::clamp(precision, 2, 18);
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
  const int exponentField = signAndExponent & 0x7FFF;
  const auto byRoundedDigits = [&] { return detail::formatNumberByRoundedDigits(value, format, precision, digits); };
  // Zero, or a normal value: subnormal, unnormal and pseudo-denormal values, infinities and NaN
  // take the path through the rounded digits.
  const bool normal = exponentField != 0 && exponentField != 0x7FFF && (significand >> 63) != 0;
  if (!normal && !(exponentField == 0 && significand == 0)) return byRoundedDigits();
  return formatDecoded({(signAndExponent & 0x8000) != 0, significand, exponentField - 16383}, format, precision,
                       digits, byRoundedDigits);
}

std::string formatNumber(double value, FloatFormat format, int precision, int digits) {
  precision = std::clamp(precision, 2, 18);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int exponentField = static_cast<int>(bits >> 52) & 0x7FF;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const auto asExtended = [&] { return formatNumber(static_cast<Extended>(value), format, precision, digits); };
  // Zero, or a normal double, whose extended value has the 64-bit significand 1.fraction x 2^63:
  // subnormal doubles, infinities and NaN take the extended path.
  const bool zero = exponentField == 0 && fraction == 0;
  if (!zero && (exponentField == 0 || exponentField == 0x7FF)) return asExtended();
  return formatDecoded({(bits >> 63) != 0, zero ? 0 : ((std::uint64_t{1} << 52) | fraction) << 11,
                        exponentField - 1023},
                       format, precision, digits, asExtended);
}

std::string plainNumberText(Extended value) {
  return formatNumber(value, FloatFormat::ffGeneral, 15, 0);
}

}  // namespace npc
