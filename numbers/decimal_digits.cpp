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

namespace {

// Powers of ten for scaling: 10^0 .. 10^27 are exact in the 64-bit significand (5^27 < 2^64);
// 10^(27 j) for |j| <= kBigSteps are the correctly rounded extended values.
constexpr int kExactPowers = 28;
constexpr int kBigSteps = 180;

struct PowersOfTen {
  Extended exact[kExactPowers];
  Extended halfUnit[kExactPowers];  // 0.5 / 10^k
  std::uint64_t exactInteger[20];  // 10^0 .. 10^19
  Extended big[2 * kBigSteps + 1];
  PowersOfTen() {
    exact[0] = 1;
    for (int k = 1; k < kExactPowers; ++k) exact[k] = exact[k - 1] * 10;
    for (int k = 0; k < kExactPowers; ++k) halfUnit[k] = 0.5L / exact[k];
    exactInteger[0] = 1;
    for (int k = 1; k < 20; ++k) exactInteger[k] = exactInteger[k - 1] * 10;
    DefaultFloatingPointEnvironment defaultEnvironment;
    for (int j = -kBigSteps; j <= kBigSteps; ++j) {
      const std::string text = "1e" + std::to_string(27 * j);
      big[j + kBigSteps] = std::strtold(text.c_str(), nullptr);
    }
  }
};

const PowersOfTen& powersOfTen() {
  static const PowersOfTen powers;
  return powers;
}

// |value| x 10^k with a relative error below 2^-61, or 0 when k is out of the table's range.
Extended scaleByPowerOfTen(Extended magnitude, int k) {
  const int j = (k >= 0 ? k : k - (kExactPowers - 2)) / (kExactPowers - 1);  // floor(k / 27)
  if (j < -kBigSteps || j > kBigSteps) return 0;
  const int r = k - 27 * j;  // 0 .. 26
  const PowersOfTen& p = powersOfTen();
  return (magnitude * p.big[j + kBigSteps]) * p.exact[r];
}

// The binary exponent of a normal extended value (ilogb without the library call): the
// exponent field less its bias.
int binaryExponent(Extended normal) {
  std::uint16_t signAndExponent = 0;
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&normal) + 8, sizeof signAndExponent);
  return static_cast<int>(signAndExponent & 0x7FFF) - 16383;
}

// "00" "01" ... "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The fast path of expandAndRoundToDigits: scales the value to `count` integer digits with a
// small, bounded error and rounds there. Declines (returns false) when the value lies so close
// to a rounding boundary of the exact 18-digit expansion that the error could matter.
bool roundedDigitsFast(Extended value, int count, DecimalDigits& number) {
  if (count > 16 || value == 0 || !std::isfinite(value)) return false;
  const Extended magnitude = std::fabs(value);
  if (magnitude < 1e-4000L || magnitude > 1e4000L) return false;
  const PowersOfTen& powers = powersOfTen();
  const Extended lower = powers.exact[count - 1];  // 10^(count-1)
  const Extended upper = powers.exact[count];      // 10^count
  // Decimal exponent E with 10^(E-1) <= |value| < 10^E, estimated from the binary exponent
  // (78913 / 2^18 is log10(2) to six digits) and corrected below.
  int exponent = ((binaryExponent(magnitude) * 78913) >> 18) + 1;
  Extended scaled = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    scaled = scaleByPowerOfTen(magnitude, count - exponent);
    if (scaled == 0) return false;
    if (scaled < lower) {
      --exponent;
    } else if (scaled >= upper) {
      ++exponent;
    } else {
      break;
    }
  }
  if (scaled < lower || scaled >= upper) return false;

  // The nearest integer to scaled (< 10^16 < 2^63): added to 2^63, whose spacing is 1 in the
  // 64-bit significand, the sum rounds to an integer and the significand holds it. This avoids
  // the floating-point unit's slow conversions to integer.
  constexpr Extended kTwo63 = 9223372036854775808.0L;
  const Extended shifted = scaled + kTwo63;
  std::uint64_t significand = 0;
  std::memcpy(&significand, &shifted, sizeof significand);
  std::uint64_t whole = significand - (std::uint64_t{1} << 63);
  Extended fraction = scaled - static_cast<Extended>(shifted - kTwo63);
  if (fraction < 0) {  // rounded up: step back to the integer part
    --whole;
    fraction += 1;
  }

  // scaled carries a relative error below 2^-61; the exact 18-digit expansion itself may differ
  // from the value by half a unit of its 18th digit. Whether the digits beyond `count` reach
  // one half is certain only outside both margins.
  const Extended margin = scaled * 0x1p-60L + powers.halfUnit[18 - count];
  if (std::fabs(fraction - 0.5L) <= margin) return false;

  std::uint64_t digits = whole + (fraction > 0.5L ? 1 : 0);
  if (digits == powers.exactInteger[count]) {  // 99..9 rounded up to 10^count
    digits /= 10;
    ++exponent;
  }
  // The digits two at a time (half the dependent divisions), then the trailing zeros dropped
  // (digits >= 1: a nonzero digit ends them).
  char text[20];
  char* end = text + sizeof text;
  char* p = end;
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
  while (end[-1] == '0') --end;
  number.negative = std::signbit(value);
  number.exponent = exponent;
  number.digits.assign(p, end);
  return true;
}

}  // namespace

DecimalDigits expandAndRoundToDigits(Extended value, int count) {
  DecimalDigits number;
  if (roundedDigitsFast(value, count, number)) return number;
  number = expandTo18Digits(value);
  roundHalfAwayToDigits(number, count);
  return number;
}

void roundHalfAwayToDecimals(DecimalDigits& number, int decimals) {
  if (number.isZero()) return;
  roundHalfAwayToDigits(number, number.exponent + decimals);
}

}  // namespace npc::detail
