// The 18-digit decimal expansion and its rounding half away from zero (shared by
// formatNumber and formatPattern).
#include "numbers/decimal_digits.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "numbers/fp_environment_guard.h"

namespace npc::detail {

namespace {

constexpr std::size_t kExpansionDigits = 18;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

void dropTrailingZeros(DecimalDigits& number) {
  const auto last = number.digits.find_last_not_of('0');
  number.digits.erase(last == std::string::npos ? 0 : last + 1);
  if (number.digits.empty()) number = DecimalDigits{};
}

}  // namespace

DecimalDigits expandTo18Digits(Extended value) {
  DecimalDigits number;
  if (value == 0) return number;

  // "%.17Le" is correctly rounded by glibc (to nearest in the default environment that the
  // guard sets). The text is "[-]d<point>ddddddddddddddddde<sign>x..."; the point is the C
  // locale's, which may be any text, so only the digits before the 'e' are taken.
  char buffer[80];
  {
    DefaultFloatingPointEnvironment defaultEnvironment;
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
  }
  const char* p = buffer;
  if (*p == '-') {
    number.negative = true;
    ++p;
  }
  while (*p != '\0' && number.digits.size() < kExpansionDigits) {
    if (isAsciiDigit(*p)) number.digits += *p;
    ++p;
  }
  while (*p != '\0' && *p != 'e' && *p != 'E') ++p;
  const int scientificExponent = (*p != '\0') ? std::atoi(p + 1) : 0;
  number.exponent = scientificExponent + 1;  // d.ddd x 10^x is 0.dddd x 10^(x+1)
  dropTrailingZeros(number);
  return number;
}

void roundHalfAwayToDigits(DecimalDigits& number, int count) {
  if (number.isZero() || count >= static_cast<int>(number.digits.size())) return;
  if (count < 0) {
    number = DecimalDigits{};
    return;
  }
  const bool roundUp = number.digits[static_cast<std::size_t>(count)] >= '5';
  number.digits.resize(static_cast<std::size_t>(count));
  if (roundUp) {
    int i = count - 1;
    while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
      number.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      number.digits.insert(number.digits.begin(), '1');
      number.exponent += 1;
    } else {
      ++number.digits[static_cast<std::size_t>(i)];
    }
  }
  dropTrailingZeros(number);
}

PowersOfTen::PowersOfTen() {
  // Built in the default environment, whatever the caller's: no flag is left behind.
  DefaultFloatingPointEnvironment defaultEnvironment;
  exactInteger[0] = 1;
  for (int k = 1; k < 20; ++k) exactInteger[k] = exactInteger[k - 1] * 10;
  for (int k = 0; k < 19; ++k) halfDigitUnit[k] = 0.5 / static_cast<double>(exactInteger[k]) * (1 + 0x1p-40);
  for (int k = -kTablePowers; k <= kTablePowers; ++k) {
    const std::string text = "1e" + std::to_string(k);
    const Extended value = std::strtold(text.c_str(), nullptr);
    PowerOfTen& p = power[k + kTablePowers];
    std::uint16_t exponentField = 0;
    std::memcpy(&p.significand, &value, sizeof p.significand);
    std::memcpy(&exponentField, reinterpret_cast<const char*>(&value) + 8, sizeof exponentField);
    p.exponent = static_cast<int>(exponentField) - 16383 - 63;
  }
}

namespace {

// "00" "01" ... "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

__extension__ using Wide = unsigned __int128;

// The fast path of expandAndRoundToDigits, in integers: |value| = M x 2^e with its 64-bit
// significand M, times the table's 10^k = T x 2^t, is the 128-bit product M T x 2^(e + t),
// exact but for the table's rounding (2^-64 relatively). With k = count - E for the decimal
// exponent E (10^(E-1) <= |value| < 10^E), its integer part holds the `count` digits and the
// rest is the fraction that decides the rounding. Declines (returns false) when the value lies
// so close to a rounding boundary of the exact 18-digit expansion that the error could matter,
// and for zero, subnormal, infinite and NaN values and those beyond the table.
bool roundedDigitsFast(Extended value, int count, RoundedDigits& number) {
  if (count > 16) return false;
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
  const int exponentField = signAndExponent & 0x7FFF;
  if (exponentField == 0 || exponentField == 0x7FFF || !(significand >> 63)) return false;
  const int binaryExponent = exponentField - 16383;  // 2^b <= |value| < 2^(b+1)
  // log10 |value| lies in [b log10 2, (b + 1) log10 2): E is this estimate or the next
  // (78913 / 2^18 is log10 2 to six digits, and |b| is small enough here).
  if (binaryExponent < -1150 || binaryExponent > 1150) return false;
  int exponent = ((binaryExponent * 78913) >> 18) + 1;
  const PowersOfTen& powers = powersOfTen();
  const std::uint64_t lower = powers.exactInteger[count - 1];
  const std::uint64_t upper = powers.exactInteger[count];
  Wide product = 0;
  int shift = 0;
  std::uint64_t whole = 0;
  for (int attempt = 0;; ++attempt) {
    const int k = count - exponent;
    if (attempt == 2 || k < -kTablePowers || k > kTablePowers) return false;
    const PowerOfTen& p = powers.power[k + kTablePowers];
    product = static_cast<Wide>(significand) * p.significand;  // at least 2^126
    shift = 63 - binaryExponent - p.exponent;                    // the product x 2^-shift
    if (shift < 64 || shift > 127) return false;
    whole = static_cast<std::uint64_t>(product >> shift);
    if (whole >= upper) {
      ++exponent;
    } else if (whole < lower) {
      --exponent;
    } else {
      break;
    }
  }

  // The fraction to 53 bits (within 2^-53). The product is within 2^-64 of the exact scaled value
  // relatively, and the exact 18-digit expansion itself may differ from the value by half a unit of
  // its 18th digit: whether the digits beyond `count` reach one half is certain only outside both
  // margins (taken a little generously).
  const Wide fractionBits = product & ((Wide{1} << shift) - 1);
  const double fraction = static_cast<double>(static_cast<std::uint64_t>(fractionBits >> (shift - 53))) * 0x1p-53;
  const double margin = static_cast<double>(whole + 1) * 0x1p-63 + powers.halfDigitUnit[18 - count] + 0x1p-52;
  if (std::fabs(fraction - 0.5) <= margin) return false;

  std::uint64_t digits = whole + (fraction > 0.5 ? 1 : 0);
  if (digits == upper) {  // 99..9 rounded up to 10^count
    digits /= 10;
    ++exponent;
  }
  // The digits, exactly `count` of them (10^(count-1) <= digits < 10^count), two at a time from
  // the last (half the dependent divisions); then the trailing zeros dropped (the first digit is
  // not zero).
  char* p = number.digits + count;
  while (digits >= std::uint64_t{1} << 32) {
    const auto pair = static_cast<std::size_t>(digits % 100);
    digits /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * pair, 2);
  }
  auto rest = static_cast<std::uint32_t>(digits);  // the common counts (up to 9 digits) stay here
  while (rest >= 100) {
    const std::uint32_t pair = rest % 100;
    rest /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * pair, 2);
  }
  if (rest >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * rest, 2);
  } else {
    *--p = static_cast<char>('0' + rest);
  }
  int length = count;
  while (number.digits[length - 1] == '0') --length;
  number.negative = (signAndExponent & 0x8000) != 0;
  number.exponent = exponent;
  number.length = length;
  return true;
}

}  // namespace

RoundedDigits roundToDigits(Extended value, int count) {
  RoundedDigits number;
  if (roundedDigitsFast(value, count, number)) return number;
  DecimalDigits exact = expandTo18Digits(value);
  roundHalfAwayToDigits(exact, count);
  number.negative = exact.negative;
  number.exponent = exact.exponent;
  number.length = static_cast<int>(exact.digits.size());  // at most 18
  std::memcpy(number.digits, exact.digits.data(), exact.digits.size());
  return number;
}

void roundHalfAwayToDecimals(DecimalDigits& number, int decimals) {
  if (number.isZero()) return;
  roundHalfAwayToDigits(number, number.exponent + decimals);
}

}  // namespace npc::detail
