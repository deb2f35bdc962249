/*
 * Converts between the values of a chart's axes and pixel positions, and chooses label values and
 * zoom ranges. A mapping comes from over(), or from withoutData() when there is nothing to show,
 * and widenedBy() returns an adjusted copy. logarithmicAxisLabels() takes its stride, lower end
 * and pixel rows from such a mapping, so labels line up only with curves drawn through that same
 * mapping. The centred flag, or a logSpan that is not positive, marks an axis without a usable
 * scale.
 */
#include "ui/chart_axes.h"

#include <cstdlib>

namespace npc {

namespace {

// The double nearest to 10^exponent.
double powerOfTen(int exponent) {
  const std::string text = "1e" + std::to_string(exponent);
  // Parsing rounds to the nearest double, which std::pow need not do, and text without a decimal
  // point reads the same in every locale.
  return std::strtod(text.c_str(), nullptr);
}

// The values of a logarithmic axis's labels (see logarithmicAxisLabels): the powers whose
// exponent is a multiple of stride, or the first power alone where none is.
std::vector<double> logarithmicLabelValues(double min, double max, double lowerEnd, int stride) {
  std::vector<double> values;
  if (min == max) return values;
  const double start = min > 0 ? min : lowerEnd;
  const long double rounded = std::nearbyint(std::log10(static_cast<long double>(start)));
  double first = 0;
  // 1e308 is the largest power of ten a double holds; the bound also ends the loop when max is
  // infinite.
  for (int exponent = static_cast<int>(rounded); exponent <= 308; ++exponent) {
    const double value = powerOfTen(exponent);
    if (!(value <= max)) break;
    // The rounded start can fall below the axis: min = 3 gives exponent 0, and 1 is skipped so
    // that 10 comes first.
    if (!(value >= lowerEnd)) continue;
    if (first == 0) first = value;
    if (exponent % stride == 0) values.push_back(value);
  }
  // From 20 to 5000 with a stride of 5, neither 100 nor 1000 qualifies, so 100 alone is labelled.
  if (values.empty() && first != 0) values.push_back(first);
  return values;
}

}  // namespace

// ---- The mappings ----------------------------------------------------------------------------

VerticalMapping VerticalMapping::withoutData(AxisScale scale, double top, double bottom) {
  // centred keeps its default of true here; over() has to replace it.
  VerticalMapping v;
  v.scale = scale;
  v.top = top;
  v.bottom = bottom;
  return v;
}

VerticalMapping VerticalMapping::over(AxisScale scale, double min, double max, double top, double bottom) {
  VerticalMapping v = withoutData(scale, top, bottom);
  v.centred = min == max;
  v.upperEnd = max;
  if (v.scale == AxisScale::Logarithmic) {
    v.lowerEnd = min > 0 ? min : (min == 0 ? 0.1 : 1e-10);
    v.logLower = std::log10(v.lowerEnd);
    // With no positive maximum the span stays 0, which map() and valueAt() check before dividing
    // by it.
    v.logSpan = max > 0 ? std::log10(max) - v.logLower : 0;
  } else {
    v.lowerEnd = min;
  }
  return v;
}

VerticalMapping VerticalMapping::widenedBy(double pixels) const {
  const double rows = bottom - top;
  // Demanding more than one spare row keeps the divisor below above 1; the negated comparisons
  // also turn away NaN.
  if (centred || !(pixels > 0) || !(rows > 2 * pixels + 1)) return *this;
  // The old span fills the rows less the room at both ends.
  const double spread = rows / (rows - 2 * pixels);
  VerticalMapping v = *this;
  if (scale == AxisScale::Logarithmic) {
    if (!(logSpan > 0)) return *this;
    const double room = logSpan * (spread - 1) / 2;
    v.logLower = logLower - room;
    v.logSpan = logSpan * spread;
    v.lowerEnd = std::pow(10.0, v.logLower);
    v.upperEnd = std::pow(10.0, v.logLower + v.logSpan);
  } else {
    // With 100 rows and 10 pixels, spread is 1.25: a range of 0 to 8 gets room 1 and runs from -1
    // to 9.
    const double room = (upperEnd - lowerEnd) * (spread - 1) / 2;
    if (!std::isfinite(room)) return *this;
    v.lowerEnd = lowerEnd - room;
    v.upperEnd = upperEnd + room;
  }
  return v;
}

std::optional<double> VerticalMapping::valueAt(double py) const {
  if (centred || !(bottom > top)) return std::nullopt;
  const double fraction = (bottom - py) / (bottom - top);
  if (scale == AxisScale::Logarithmic) {
    if (!(logSpan > 0)) return std::nullopt;
    return std::pow(10.0, logLower + fraction * logSpan);
  }
  return lowerEnd + fraction * (upperEnd - lowerEnd);
}

HorizontalMapping HorizontalMapping::withoutData(BottomAxis axis, double left, double right) {
  HorizontalMapping h;
  h.temperature = axis == BottomAxis::Temperature;
  h.left = left;
  h.right = right;
  return h;
}

HorizontalMapping HorizontalMapping::over(BottomAxis axis, double min, double max, double left, double right) {
  HorizontalMapping h = withoutData(axis, left, right);
  h.min = min;
  h.max = max;
  h.centred = h.min == h.max;
  return h;
}

std::optional<double> HorizontalMapping::valueAt(double px) const {
  if (centred || !(right > left)) return std::nullopt;
  // On the temperature axis this yields T, whereas map() expects 1000/T, so the result must be
  // converted before it is passed back.
  return min + (px - left) / (right - left) * (max - min);
}

// ---- The labels ------------------------------------------------------------------------------

int logarithmicLabelStride(const VerticalMapping& mapping, double labelHeight) {
  if (mapping.centred || !(mapping.logSpan > 0) || !(labelHeight > 0)) return 1;
  const double decadePixels = (mapping.bottom - mapping.top) / mapping.logSpan;
  if (decadePixels >= labelHeight) return 1;
  // Labels that skip decades stand at least half a label apart, so that a run of powers far
  // apart (exactly compensated doping) reads as a few labels, not as a column of text.
  constexpr double kThinnedLabelSpacing = 1.5;
  // At most about 2000 decades lie between the smallest and the largest double.
  const double stride = decadePixels > 0 ? niceStepAtLeast(kThinnedLabelSpacing * labelHeight / decadePixels) : 1e4;
  // For 3 pixels a decade and 12-pixel labels, 1.5 * 12 / 3 = 6 becomes 10. Rounding comes before
  // the cast because the cast truncates.
  return static_cast<int>(std::min(std::round(stride), 1e4));
}

std::vector<AxisLabel> logarithmicAxisLabels(const VerticalMapping& mapping, double min, double max,
                                             const std::string& pattern, double labelHeight) {
  std::vector<AxisLabel> labels;
  const int stride = logarithmicLabelStride(mapping, labelHeight);
  for (double value : logarithmicLabelValues(min, max, mapping.lowerEnd, stride)) {
    labels.push_back({value, QString::fromStdString(formatPattern(pattern, value)), mapping.map(value)});
  }
  return labels;
}

// Expects a positive, finite rough: 30 gives power 10, and 50 is the first candidate to reach it.
double niceStepAtLeast(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double mantissa : {1.0, 2.0, 5.0, 10.0}) {
    // The tolerance keeps rounding residue in rough from pushing the result up to the next
    // candidate.
    if (mantissa * power >= rough * (1 - 1e-12)) return mantissa * power;
  }
  return 10 * power;
}

// The factor 1.5 passes the current step without skipping one: 1, 2 and 5 lead to 2, 5 and 10.
double nextNiceStep(double step) { return niceStepAtLeast(step * 1.5); }

// ---- Zoom ranges -----------------------------------------------------------------------------

bool isZoomableRange(const AxisRange& r) {
  if (!std::isfinite(r.lower) || !std::isfinite(r.upper) || !(r.lower < r.upper)) return false;
  const double scale = std::max(std::abs(r.lower), std::abs(r.upper));
  // The limit is relative: near 1e6 a range must be wider than about 1e-6.
  return r.upper - r.lower > scale * 1e-12;
}

// Both ends must be positive. 200 to 500 has its logarithmic centre at 2.5 and becomes 100 to
// 1000.
AxisRange atLeastOneDecade(AxisRange r) {
  const double logLower = std::log10(r.lower), logUpper = std::log10(r.upper);
  if (logUpper - logLower >= 1) return r;
  const double centre = (logLower + logUpper) / 2;
  return {std::pow(10.0, centre - 0.5), std::pow(10.0, centre + 0.5)};
}

}  // namespace npc
