// Number formatting: ffGeneral, ffExponent, the plain number text, the exponent texts of the
// density boxes and the chart axes' patterns. For every finite value and any precision and
// digits count:
// - formatting never throws, and the text has the form of its format;
// - the text reads back through the text-to-number conversion to the value within the rounding
//   to the precision's digits (the plain number text of a double: within 15 digits);
// - the exact texts give the double back exactly: a density box's exponent text and the other
//   boxes' plain number text through the text-to-number conversion, the parameter file's
//   number through the stream input; each is the shorter text where that already does;
// - the fixed axis patterns read back within their last decimal place; any pattern formats.
// Input: a byte of choices, the value's bytes (a double or an extended), precision, digits
// count, then a pattern.
#include <cfenv>
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "numbers/exact_number_text.h"
#include "numbers/number_text.h"

namespace {

using npc::Extended;
using npc::FloatFormat;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitRun(const std::string& text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  return i - start;
}

// [-]D[.DDD]E[-]D... or [-]DDD[.DDD] without trailing zeros in the fraction.
bool hasGeneralForm(const std::string& text) {
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  const std::size_t integer = digitRun(text, i);
  if (integer == 0) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digitRun(text, i) == 0 || text[i - 1] == '0') return false;
  }
  if (i < text.size() && text[i] == 'E') {
    if (integer != 1) return false;
    ++i;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t start = i;
    if (digitRun(text, i) == 0 || (text[start] == '0' && i - start > 1)) return false;
  }
  return i == text.size();
}

// [-]D.DDD (precision digits) E sign exponent (at least `digits` digits when 0..3, no more leading
// zeros than that).
bool hasExponentForm(const std::string& text, int precision, int digits) {
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (digitRun(text, i) != 1 || i >= text.size() || text[i++] != '.') return false;
  if (digitRun(text, i) != static_cast<std::size_t>(precision - 1)) return false;
  if (i >= text.size() || text[i++] != 'E') return false;
  if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
  const std::size_t start = ++i;
  const std::size_t length = digitRun(text, i);
  if (i != text.size() || length == 0) return false;
  const std::size_t minimum = digits >= 0 && digits <= 3 ? static_cast<std::size_t>(digits) : 1;
  return length >= minimum && (length == std::max<std::size_t>(minimum, 1) || text[start] != '0');
}

// The text reads back within `absolute` + a relative error of `relative` of the value.
void checkReadsBack(const std::string& text, Extended value, Extended relative, Extended absolute,
                    const std::string& what) {
  Extended back = 0;
  try {
    back = npc::parseNumberText(text);
  } catch (const npc::Exception& e) {
    npc::fuzz::propertyBroken("text reads back", what + ": " + text + ": " + e.message());
  }
  const Extended error = std::fabs(back - value);
  char detail[200];
  std::snprintf(detail, sizeof detail, "%s: %s reads as %.21Lg for %.21Lg", what.c_str(),
                text.c_str(), back, value);
  FUZZ_CHECK(error <= absolute + relative * std::fabs(value), std::string(detail));
}

template <class Format>
std::string formatted(const char* what, Format&& format) {
  try {
    return format();
  } catch (const std::exception& e) {
    npc::fuzz::propertyBroken("formatting a finite value never throws",
                              std::string(what) + ": " + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 13) return 0;
  const std::uint8_t choices = data[0];
  Extended value = 0;
  if (choices & 1) {
    double d;
    std::memcpy(&d, data + 1, sizeof d);
    value = d;
  } else {
    std::memcpy(&value, data + 1, 10);  // the 80-bit format's bytes (invalid ones read as NaN)
  }
  const int precision = static_cast<std::int8_t>(data[11]);
  const int digits = static_cast<std::int8_t>(data[12]);
  const std::string pattern(reinterpret_cast<const char*>(data + 13), size - 13);
  if (!std::isfinite(value)) {
    FUZZ_CHECK(npc::formatNumber(value, FloatFormat::ffGeneral, precision, digits) ==
                   npc::formatPattern(pattern, value),
               "NaN and infinities");
    return 0;
  }
  std::fesetenv(FE_DFL_ENV);

  // Values whose rounded text still lies in the extended range and reads back at full precision.
  const bool readable = value == 0 || (std::fabs(value) >= 1e-4900L && std::fabs(value) <= 1e4900L);
  const int p = std::clamp(precision, 2, 18);
  // Rounding to p digits, the 18-digit expansion and the reading of the text.
  const Extended relative = 0.5L * std::pow(10.0L, 1 - p) + 0.5e-17L + 1e-19L;

  const std::string general =
      formatted("ffGeneral", [&] { return npc::formatNumber(value, FloatFormat::ffGeneral, precision, digits); });
  FUZZ_CHECK(hasGeneralForm(general), "ffGeneral form: " + general);
  if (readable) checkReadsBack(general, value, relative, 0, "ffGeneral");

  const std::string exponent =
      formatted("ffExponent", [&] { return npc::formatNumber(value, FloatFormat::ffExponent, precision, digits); });
  FUZZ_CHECK(hasExponentForm(exponent, p, digits), "ffExponent form: " + exponent);
  if (readable) checkReadsBack(exponent, value, relative, 0, "ffExponent");

  if (choices & 1) {
    const double d = static_cast<double>(value);
    const std::string plain = formatted("plain number text", [&] { return npc::plainNumberText(d); });
    checkReadsBack(plain, d, 0.5e-14L + 0.5e-17L + 1e-19L, 0, "plain number text");
    const std::string exact = formatted("exact exponent text", [&] { return npc::exactExponentText(d); });
    FUZZ_CHECK(npc::storeDouble(npc::parseNumberText(exact)) == d, "exact exponent text: " + exact);
    // As Run reads a box (a text rounded beyond the double range does not store).
    const auto givesBack = [d](const std::string& text) {
      const Extended back = npc::parseNumberText(text);
      return std::fabs(back) < npc::kDoubleOverflowThreshold && npc::storeDouble(back) == d;
    };
    const std::string exactPlain =
        formatted("exact plain number text", [&] { return npc::exactPlainNumberText(d); });
    FUZZ_CHECK(givesBack(exactPlain), "exact plain number text: " + exactPlain);
    FUZZ_CHECK(exactPlain == plain || !givesBack(plain),
               "exact plain number text longer than needed: " + exactPlain);
    const std::string exactStream = npc::exactStreamOutputDouble(d);
    npc::DoubleStreamInput input(exactStream);
    double back = 0;
    FUZZ_CHECK(input.read(back) && back == d, "exact stream output: " + exactStream);
    const std::string sixDigits = npc::streamOutputDouble(d);
    npc::DoubleStreamInput sixDigitsInput(sixDigits);
    FUZZ_CHECK(exactStream == sixDigits || !sixDigitsInput.read(back) || back != d,
               "exact stream output longer than needed: " + exactStream);
  }

  const bool ordinary = std::fabs(value) <= 1e4900L;
  for (const char* axis : {"#0.##", "#,##0.###"}) {
    std::string text = formatted(axis, [&] { return npc::formatPattern(axis, value); });
    std::erase(text, ',');
    const Extended lastPlace = std::string(axis) == "#0.##" ? 0.01L : 0.001L;
    if (ordinary) checkReadsBack(text, value, 0.5e-17L + 1e-19L, lastPlace / 2, axis);
  }
  for (const char* axis : {"#.#e-##", "#.#e-#"}) {
    const std::string text = formatted(axis, [&] { return npc::formatPattern(axis, value); });
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    bool form = digitRun(text, i) >= 1;
    if (form && i < text.size() && text[i] == '.') form = (++i, digitRun(text, i) >= 1);
    form = form && i < text.size() && text[i++] == 'e';
    if (form && i < text.size() && text[i] == '-') ++i;
    form = form && digitRun(text, i) >= 1 && i == text.size();
    FUZZ_CHECK(form, std::string(axis) + ": " + text);
  }
  formatted("any pattern", [&] { return npc::formatPattern(pattern, value); });
  return 0;
}
