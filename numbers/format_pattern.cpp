// The number format patterns of the chart axis labels ("#.#e-##", "#.#e-#", "#0.##",
// "#,##0.###" and patterns built the same way).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numbers/decimal_digits.h"
#include "numbers/number_text.h"

namespace npc {

namespace {

// One element of a pattern, in the order of the pattern.
struct PatternItem {
  enum class Kind { DigitPlace, DecimalPoint, ExponentMark, Literal };
  explicit PatternItem(Kind itemKind) : kind(itemKind) {}

  Kind kind;
  bool required = false;     // DigitPlace: '0' (always written) rather than '#'
  char letter = 'e';         // ExponentMark: 'e' or 'E', written as given
  bool signAlways = false;   // ExponentMark: "e+" writes '+' too; "e-" writes only '-'
  int minimumDigits = 0;     // ExponentMark: the '0' characters directly after the sign
  std::string text;          // Literal
};
using Kind = PatternItem::Kind;

enum class PatternPart { Integer, Fraction, AfterExponent };

struct ParsedPattern {
  std::vector<PatternItem> items;
  std::vector<PatternPart> parts;  // the part each item stands in
  bool scientific = false;
  bool thousands = false;
  int integerPlaces = 0;
  int fractionPlaces = 0;
  int placesAfterExponent = 0;
  int requiredIntegerDigits = 0;   // from the first '0' of the integer part to the point
  int requiredFractionDigits = 0;  // up to the last '0' of the fraction part
};

ParsedPattern parsePattern(const std::string& pattern) {
  ParsedPattern parsed;
  PatternPart part = PatternPart::Integer;
  bool sawPoint = false;
  int firstRequiredIntegerPlace = -1;
  auto add = [&](PatternItem item) {
    parsed.items.push_back(std::move(item));
    parsed.parts.push_back(part);
  };
  auto addLiteral = [&](const std::string& text) {
    if (!parsed.items.empty() && parsed.items.back().kind == Kind::Literal &&
        parsed.parts.back() == part) {
      parsed.items.back().text += text;
    } else {
      PatternItem literal{Kind::Literal};
      literal.text = text;
      add(std::move(literal));
    }
  };

  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == ';') break;  // only the first section is used
    if (c == '#' || c == '0') {
      const bool required = c == '0';
      switch (part) {
        case PatternPart::Integer:
          if (required && firstRequiredIntegerPlace < 0) {
            firstRequiredIntegerPlace = parsed.integerPlaces;
          }
          ++parsed.integerPlaces;
          break;
        case PatternPart::Fraction:
          ++parsed.fractionPlaces;
          if (required) parsed.requiredFractionDigits = parsed.fractionPlaces;
          break;
        case PatternPart::AfterExponent:
          ++parsed.placesAfterExponent;
          break;
      }
      PatternItem place{Kind::DigitPlace};
      place.required = required;
      add(std::move(place));
    } else if (c == '.') {
      if (part == PatternPart::Integer && !sawPoint) {
        sawPoint = true;
        add(PatternItem{Kind::DecimalPoint});
        part = PatternPart::Fraction;
      }
      // A second point, or one after the exponent, is ignored.
    } else if (c == ',') {
      if (part == PatternPart::Integer) parsed.thousands = true;
    } else if ((c == 'e' || c == 'E') && !parsed.scientific && i + 1 < pattern.size() &&
               (pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
      PatternItem mark{Kind::ExponentMark};
      mark.letter = c;
      mark.signAlways = pattern[i + 1] == '+';
      i += 2;
      while (i < pattern.size() && pattern[i] == '0') {
        ++mark.minimumDigits;
        ++i;
      }
      --i;
      parsed.scientific = true;
      part = PatternPart::AfterExponent;
      add(std::move(mark));
    } else if (c == '"' || c == '\'') {
      const std::size_t close = pattern.find(c, i + 1);
      const std::size_t end = close == std::string::npos ? pattern.size() : close;
      addLiteral(pattern.substr(i + 1, end - i - 1));
      i = end;
    } else {
      addLiteral(std::string(1, c));
    }
  }
  if (firstRequiredIntegerPlace >= 0) {
    parsed.requiredIntegerDigits = parsed.integerPlaces - firstRequiredIntegerPlace;
  }
  return parsed;
}

// Scientific patterns: the value is rounded to as many significant digits as the pattern has
// digit places; the integer places take the first digits, the fraction places the next ones,
// and the digit places after the exponent any further ones.
std::string formatScientific(const ParsedPattern& pattern, Extended value) {
  const int totalPlaces =
      pattern.integerPlaces + pattern.fractionPlaces + pattern.placesAfterExponent;
  detail::DecimalDigits number = detail::expandTo18Digits(value);
  detail::roundHalfAwayToDigits(number, std::clamp(totalPlaces, 1, 18));

  std::string integerDigits;
  std::string otherDigits;  // the digits after the integer places, in order
  int writtenExponent = 0;
  if (number.isZero()) {
    integerDigits = "0";
    if (static_cast<int>(integerDigits.size()) < pattern.requiredIntegerDigits) {
      integerDigits.insert(0, static_cast<std::size_t>(pattern.requiredIntegerDigits) - 1, '0');
    }
  } else {
    const auto places = static_cast<std::size_t>(pattern.integerPlaces);
    integerDigits = number.digits.substr(0, places);
    integerDigits.resize(places, '0');
    if (number.digits.size() > places) otherDigits = number.digits.substr(places);
    writtenExponent = number.exponent - pattern.integerPlaces;
  }
  const int fractionWritten =
      std::min(pattern.fractionPlaces,
               std::max(static_cast<int>(otherDigits.size()), pattern.requiredFractionDigits));

  std::string text;
  if (number.negative) text += '-';
  bool integerWritten = false;
  std::size_t nextOtherDigit = 0;
  int fractionPlaceIndex = 0;
  auto writeIntegerDigits = [&] {
    if (!integerWritten) text += integerDigits;
    integerWritten = true;
  };
  for (std::size_t k = 0; k < pattern.items.size(); ++k) {
    const PatternItem& item = pattern.items[k];
    const PatternPart part = pattern.parts[k];
    if (item.kind == Kind::DigitPlace) {
      if (part == PatternPart::Integer) {
        writeIntegerDigits();
        continue;
      }
      writeIntegerDigits();
      if (part == PatternPart::Fraction) {
        if (fractionPlaceIndex++ >= fractionWritten) continue;
      }
      if (nextOtherDigit < otherDigits.size()) {
        text += otherDigits[nextOtherDigit++];
      } else if (item.required) {
        text += '0';
      }
    } else if (item.kind == Kind::DecimalPoint) {
      writeIntegerDigits();
      if (fractionWritten > 0) text += kDecimalSeparator;
    } else if (item.kind == Kind::ExponentMark) {
      writeIntegerDigits();
      text += item.letter;
      if (writtenExponent < 0) {
        text += '-';
      } else if (item.signAlways) {
        text += '+';
      }
      std::string exponentDigits = std::to_string(std::abs(writtenExponent));
      if (static_cast<int>(exponentDigits.size()) < item.minimumDigits) {
        exponentDigits.insert(0, item.minimumDigits - exponentDigits.size(), '0');
      }
      text += exponentDigits;
    } else {
      if (part != PatternPart::Integer) writeIntegerDigits();
      text += item.text;
    }
  }
  return text;
}

// Fixed patterns: rounded at the last fraction place; every integer digit of the value is
// written (at least the required ones, and at least one digit when nothing else would be),
// fraction digits up to the last non-zero one or the last required place.
std::string formatFixed(const ParsedPattern& pattern, Extended value) {
  detail::DecimalDigits number = detail::expandTo18Digits(value);
  detail::roundHalfAwayToDecimals(number, pattern.fractionPlaces);
  const std::string& d = number.digits;
  const int e = number.exponent;

  std::string integerDigits;
  if (!number.isZero() && e > 0) {
    integerDigits = d.substr(0, static_cast<std::size_t>(e));
    integerDigits.resize(static_cast<std::size_t>(e), '0');
  }
  std::string fractionDigits;
  for (int j = 0; j < pattern.fractionPlaces; ++j) {
    const int index = e + j;  // the digit of 10^-(j+1)
    fractionDigits += (!number.isZero() && index >= 0 && index < static_cast<int>(d.size()))
                          ? d[static_cast<std::size_t>(index)]
                          : '0';
  }
  const auto lastNonZero = fractionDigits.find_last_not_of('0');
  const std::size_t fractionLength =
      std::max(lastNonZero == std::string::npos ? 0 : lastNonZero + 1,
               static_cast<std::size_t>(pattern.requiredFractionDigits));
  fractionDigits.resize(fractionLength);
  if (static_cast<int>(integerDigits.size()) < pattern.requiredIntegerDigits) {
    integerDigits.insert(0, pattern.requiredIntegerDigits - integerDigits.size(), '0');
  }
  if (integerDigits.empty() && fractionDigits.empty()) integerDigits = "0";

  // Integer digit `position` counts from the point (1 = units).
  const int integerLength = static_cast<int>(integerDigits.size());
  std::string text;
  if (number.negative) text += '-';
  auto writeIntegerDigit = [&](int position) {
    text += integerDigits[static_cast<std::size_t>(integerLength - position)];
    if (pattern.thousands && position > 1 && (position - 1) % 3 == 0) {
      text += kThousandsSeparator;
    }
  };
  bool leadingDigitsWritten = false;
  auto writeLeadingIntegerDigits = [&](int firstPlacePosition) {
    if (leadingDigitsWritten) return;
    leadingDigitsWritten = true;
    for (int position = integerLength; position > firstPlacePosition; --position) {
      writeIntegerDigit(position);
    }
  };

  int integerPlaceIndex = 0;
  std::size_t fractionIndex = 0;
  for (std::size_t k = 0; k < pattern.items.size(); ++k) {
    const PatternItem& item = pattern.items[k];
    const PatternPart part = pattern.parts[k];
    if (item.kind == Kind::DigitPlace) {
      if (part == PatternPart::Integer) {
        const int position = pattern.integerPlaces - integerPlaceIndex++;
        writeLeadingIntegerDigits(position);
        if (position <= integerLength) writeIntegerDigit(position);
      } else {
        writeLeadingIntegerDigits(0);
        if (fractionIndex < fractionDigits.size()) text += fractionDigits[fractionIndex++];
      }
    } else if (item.kind == Kind::DecimalPoint) {
      writeLeadingIntegerDigits(0);
      if (!fractionDigits.empty()) text += kDecimalSeparator;
    } else {
      if (part != PatternPart::Integer) writeLeadingIntegerDigits(0);
      text += item.text;
    }
  }
  writeLeadingIntegerDigits(0);
  return text;
}

}  // namespace

std::string formatPattern(const std::string& pattern, Extended value) {
  if (!std::isfinite(value)) {
    if (std::isnan(value)) return "NAN";
    return std::signbit(value) ? "-INF" : "INF";
  }
  const ParsedPattern parsed = parsePattern(pattern);
  if (parsed.integerPlaces + parsed.fractionPlaces + parsed.placesAfterExponent == 0 &&
      !parsed.scientific) {
    return plainNumberText(value);  // a pattern without digit places: the general format
  }
  return parsed.scientific ? formatScientific(parsed, value) : formatFixed(parsed, value);
}

}  // namespace npc
