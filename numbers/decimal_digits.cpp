// The 18-digit decimal expansion and its rounding half away from zero (shared by
// formatNumber and formatPattern).
#include "numbers/decimal_digits.h"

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

void roundHalfAwayToDecimals(DecimalDigits& number, int decimals) {
  if (number.isZero()) return;
  roundHalfAwayToDigits(number, number.exponent + decimals);
}

}  // namespace npc::detail
