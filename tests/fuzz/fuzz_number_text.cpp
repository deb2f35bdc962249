// Text to number (the input boxes): every text is either a finite extended value equal to what
// the C library reads from the same digits, or EConvertError with the text as typed; and the
// caller's floating-point environment is left alone.
#include <cfenv>
#include <cmath>
#include <cstring>

#include "fuzz_support.h"
#include "numbers/number_text.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What the text should give, worked out independently of the program's reader: the grammar of
// the input boxes checked by hand, the value by strtold from the number as written (sign,
// digits and point as typed, the exponent as far as it is read). False for a text that is no
// number.
bool expectedValue(const std::string& text, long double& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digitOrPoint = false;
  std::string mantissa;
  while (i < n && isDigit(text[i])) {
    mantissa += text[i++];
    digitOrPoint = true;
  }
  if (i < n && text[i] == '.') {
    mantissa += text[i++];
    digitOrPoint = true;
    while (i < n && isDigit(text[i])) mantissa += text[i++];
  }
  if (!digitOrPoint) return false;
  if (mantissa.find_first_of("0123456789") == std::string::npos) mantissa = "0";  // "." is 0
  number += mantissa;
  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    while (i < n && isDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  number += "e" + std::to_string(exponent);
  std::fesetenv(FE_DFL_ENV);
  value = std::strtold(number.c_str(), nullptr);
  return !std::isinf(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = npc::fuzz::expandRuns(data, size);
  long double expected = 0;
  const bool valid = expectedValue(text, expected);

  std::fesetenv(FE_DFL_ENV);
  std::fesetround(FE_UPWARD);  // a caller's environment that the conversion must not disturb
  std::feclearexcept(FE_ALL_EXCEPT);
  try {
    const npc::Extended value = npc::parseNumberText(text);
    FUZZ_CHECK(std::fegetround() == FE_UPWARD && std::fetestexcept(FE_ALL_EXCEPT) == 0,
               npc::fuzz::printable(text));
    std::fesetenv(FE_DFL_ENV);
    FUZZ_CHECK(valid, "accepted " + npc::fuzz::printable(text));
    FUZZ_CHECK(std::isfinite(value), npc::fuzz::printable(text));
    FUZZ_CHECK(std::memcmp(&value, &expected, 10) == 0,
               npc::fuzz::printable(text) + " reads as " + std::to_string(static_cast<double>(value)));
  } catch (const npc::EConvertError& error) {
    FUZZ_CHECK(std::fegetround() == FE_UPWARD && std::fetestexcept(FE_ALL_EXCEPT) == 0,
               npc::fuzz::printable(text));
    std::fesetenv(FE_DFL_ENV);
    FUZZ_CHECK(!valid, "rejected " + npc::fuzz::printable(text));
    FUZZ_CHECK(error.message() == "'" + text + "' は浮動小数点数ではありません",
               "message of " + npc::fuzz::printable(text));
  }
  std::fesetenv(FE_DFL_ENV);
  return 0;
}
