#pragma once
// The axis mathematics of the charts: the scales, the ranges, the mappings of values to pixels
// and back, and where the labels of each axis stand and what they read. Pure arithmetic on
// doubles (the label texts are QStrings): no widget, no painter.
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "numbers/number_text.h"
#include "ui/chart_series.h"

namespace npc {

enum class AxisScale { Linear, Logarithmic };

// The values an axis runs between: lower at the left or bottom edge, upper at the right or top.
struct AxisRange {
  double lower = 0;
  double upper = 0;
  bool operator==(const AxisRange&) const = default;
};

// The horizontal axis of the charts: 1000/T, as the points are stored, or the temperature T
// (= 1000/x).
enum class BottomAxis { InverseTemperature, Temperature };

// One label of an axis: its value, its text and where it stands (pixel y for the left axis,
// pixel x for the bottom axis, in widget coordinates).
struct AxisLabel {
  double value;
  QString text;
  double position;
};

// Pixel coordinates far outside the widget stay finite and moderate, so that the clipping of
// the lines works on ordinary numbers; the picture inside the plot does not change by it.
inline constexpr double kFarAway = 1e7;

inline double clampPixel(double v) { return std::clamp(v, -kFarAway, kFarAway); }

// Maps values of the left axis to pixel rows.
struct VerticalMapping {
  AxisScale scale = AxisScale::Linear;
  bool centred = true;      // no data, or every y equal: everything at mid-height
  double lowerEnd = 0;      // value at the bottom edge
  double upperEnd = 0;      // value at the top edge
  double logLower = 0;      // log10(lowerEnd), logarithmic scale only
  double logSpan = 0;       // log10(upperEnd) - logLower
  double top = 0, bottom = 0;

  // An axis between the pixel rows top and bottom with nothing to show: everything centred.
  static VerticalMapping withoutData(AxisScale scale, double top, double bottom);
  // The axis running from min (at the bottom edge) to max (at the top): the data's extremes or
  // a zoomed range. On a logarithmic scale the lower end is always positive: zero has no
  // logarithm, so the axis starts at 0.1 then, and below zero at 1e-10.
  static VerticalMapping over(AxisScale scale, double min, double max, double top, double bottom);

  // The same axis with its ends moved outwards so that its old ends stand `pixels` inside the
  // edges (on a logarithmic scale by a factor, so that the decades keep their equal heights):
  // room for a line at the top or bottom of its range to show inside the frame. Unchanged
  // for a centred axis, one without a span, or one with too few rows for the room.
  VerticalMapping widenedBy(double pixels) const;

  double map(double y) const;
  // The same for a stored point, from its logarithm where the axis is logarithmic.
  double map(const ChartSeries::Point& p) const;
  // The value drawn at pixel row py; nothing for a centred axis or one without a span.
  std::optional<double> valueAt(double py) const;
  bool operator==(const VerticalMapping&) const = default;
};

// Maps x to pixel columns.
struct HorizontalMapping {
  bool centred = true;
  bool temperature = false;  // the axis shows T = 1000/x; min and max are temperatures then
  double min = 0, max = 0;
  double left = 0, right = 0;

  // An axis between the pixel columns left and right with nothing to show: everything centred.
  static HorizontalMapping withoutData(BottomAxis axis, double left, double right);
  // The axis running from min (at the left edge) to max (at the right), in the axis's own
  // quantity: 1000/T, or T on the temperature axis.
  static HorizontalMapping over(BottomAxis axis, double min, double max, double left, double right);

  double map(double x) const;
  std::optional<double> valueAt(double px) const;
  bool operator==(const HorizontalMapping&) const = default;
};

// The mappings run for every point at every repaint (the line, the readout's index): they are
// defined here so that those loops keep them inline.
inline double VerticalMapping::map(double y) const {
  if (centred) return (top + bottom) / 2;
  if (scale == AxisScale::Logarithmic) {
    // Nothing at or below zero has a logarithm: such a point sits on the bottom edge.
    if (!(y > 0)) return bottom;
    if (!(logSpan > 0)) return y < lowerEnd ? bottom + kFarAway : bottom;
    return clampPixel(bottom - (std::log10(y) - logLower) / logSpan * (bottom - top));
  }
  return clampPixel(bottom - (y - lowerEnd) / (upperEnd - lowerEnd) * (bottom - top));
}

inline double VerticalMapping::map(const ChartSeries::Point& p) const {
  if (centred || scale != AxisScale::Logarithmic || std::isnan(p.log10y) || !(logSpan > 0)) return map(p.y);
  return clampPixel(bottom - (p.log10y - logLower) / logSpan * (bottom - top));
}

inline double HorizontalMapping::map(double x) const {
  if (centred) return (left + right) / 2;
  if (temperature) x = 1000.0 / x;
  return clampPixel(left + (x - min) / (max - min) * (right - left));
}

// The labels of a logarithmic axis from min to max, placed by its mapping: powers of ten only,
// every one of them within the range. The first is the mapping's lower end (0.1 or 1e-10) when
// the smallest value is not positive, else 10 to the rounded logarithm of the smallest value;
// each next one is ten times the previous, as long as it does not exceed the largest value.
// Every power is taken as the double nearest to it, so a maximum of exactly 1e3 gets its label
// however the powers below it round. None when min equals max.
//
// Where the decades stand closer than `labelHeight` pixels (a range of hundreds of decades, as
// exactly compensated doping gives), only every k-th decade is labelled: the powers whose
// exponent is a multiple of k, for the smallest k of 2, 5, 10, 20, 50, ... at which they stand
// `labelHeight` apart, so that no two labels overlap. Should no power within the range be such
// a multiple, its first power keeps its label.
std::vector<AxisLabel> logarithmicAxisLabels(const VerticalMapping& mapping, double min, double max,
                                             const std::string& pattern, double labelHeight = 0);
// The k of the labels above: 1 when every decade has room for its label.
int logarithmicLabelStride(const VerticalMapping& mapping, double labelHeight);

// Candidates for the step of a linear axis: 1, 2 and 5 times a power of ten.
double niceStepAtLeast(double rough);
double nextNiceStep(double step);

// Automatic labels of a linear axis from min (at fromPixel) to max (at toPixel): the finest step
// of 1, 2 or 5 times a power of ten whose labels neither overlap nor repeat a text, written with
// the formatPattern() pattern. `extent` gives the room a text takes along the axis, `gap` the
// room kept between two texts. A single value gets one label in the middle, if it is finite.
template <typename Extent>
std::vector<AxisLabel> linearAxisLabels(double min, double max, double fromPixel, double toPixel,
                                        const std::string& pattern, Extent extent, double gap) {
  std::vector<AxisLabel> labels;
  const auto text = [&](double v) { return QString::fromStdString(formatPattern(pattern, v)); };
  if (min == max) {
    if (std::isfinite(min)) labels.push_back({min, text(min), (fromPixel + toPixel) / 2});
    return labels;
  }
  const double range = max - min;
  const double length = std::abs(toPixel - fromPixel);
  if (!std::isfinite(range) || !(range > 0) || length < 1) return labels;

  double step = niceStepAtLeast(range / std::max(1.0, length / 16));
  for (int attempt = 0; attempt < 64; ++attempt, step = nextNiceStep(step)) {
    labels.clear();
    const double firstIndex = std::ceil(min / step - 1e-9);
    const double count = std::floor(max / step + 1e-9) - firstIndex + 1;
    if (!(count <= 1000)) continue;  // values far from zero against their range: a coarser step
    double widest = 0;
    bool repeated = false;
    for (int i = 0; i < static_cast<int>(count); ++i) {
      double value = (firstIndex + i) * step;
      if (std::abs(value) < step * 1e-9) value = 0;  // no "-0" from rounding residue
      const double position = fromPixel + (value - min) / range * (toPixel - fromPixel);
      AxisLabel label{value, text(value), position};
      widest = std::max(widest, extent(label.text));
      if (!labels.empty() && labels.back().text == label.text) repeated = true;
      labels.push_back(std::move(label));
    }
    const double stepPixels = step / range * length;
    if (labels.size() <= 1 || (!repeated && stepPixels >= widest + gap)) return labels;
  }
  return labels;
}

// ---- The ranges zoom may give an axis --------------------------------------------------------

// A range fit to be zoomed into: finite, rising, wide enough to keep distinct pixel positions.
bool isZoomableRange(const AxisRange& r);

// A logarithmic axis is zoomed no closer than one decade, about the same geometric centre, so
// that at least one power of ten stays within it and labelled.
AxisRange atLeastOneDecade(AxisRange r);

}  // namespace npc
