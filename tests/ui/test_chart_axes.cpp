// The axis mathematics on its own, without a widget: reading a pixel back as a value on either
// scale and on the temperature axis, axes that have no value to read back, and the labels of a
// logarithmic axis at the edges of its range and of the doubles'.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "ui/chart_axes.h"

namespace npc {
namespace {

// A plot from pixel row 20 (top) to 300 (bottom), and from column 50 to 350.
constexpr double kTop = 20, kBottom = 300;
constexpr double kLeft = 50, kRight = 350;

TEST(ChartAxisMapping, ValueAtUndoesMapOnEitherScale) {
  struct Case {
    const char* what;
    AxisScale scale;
    double min, max;
    double lowerEnd;  // the value at the bottom edge
    std::vector<double> values;
  };
  const Case cases[] = {
      {"linear", AxisScale::Linear, -0.35, 1.2, -0.35, {-0.35, 0, 0.5, 1.2}},
      {"logarithmic", AxisScale::Logarithmic, 1e10, 1e16, 1e10, {1e10, 3.3e12, 9.9e15, 1e16}},
      {"logarithmic from zero", AxisScale::Logarithmic, 0, 1e3, 0.1, {0.1, 2, 1e3}},
      {"logarithmic from below zero", AxisScale::Logarithmic, -1, 1e-8, 1e-10, {1e-10, 5e-9, 1e-8}},
      {"logarithmic over one decade", AxisScale::Logarithmic, 2e11, 2e12, 2e11, {2e11, 1e12, 2e12}},
  };
  for (const Case& c : cases) {
    const VerticalMapping v = VerticalMapping::over(c.scale, c.min, c.max, kTop, kBottom);
    EXPECT_DOUBLE_EQ(v.map(c.lowerEnd), kBottom) << c.what;
    EXPECT_DOUBLE_EQ(v.map(c.max), kTop) << c.what;
    for (double y : c.values) {
      const std::optional<double> back = v.valueAt(v.map(y));
      ASSERT_TRUE(back) << c.what << ", " << y;
      const double tolerance = 1e-12 * (c.scale == AxisScale::Linear ? c.max - c.min : y);
      EXPECT_NEAR(*back, y, tolerance) << c.what;
    }
  }
}

TEST(ChartAxisMapping, TheTemperatureAxisPlacesStoredXAndReadsBackKelvin) {
  // The same points (x = 1000/T from 1 to 100) on either bottom axis.
  const HorizontalMapping inverse = HorizontalMapping::over(BottomAxis::InverseTemperature, 1, 100, kLeft, kRight);
  const HorizontalMapping kelvin = HorizontalMapping::over(BottomAxis::Temperature, 10, 1000, kLeft, kRight);
  // The lowest temperature, the largest 1000/T, is at the left of the temperature axis.
  EXPECT_DOUBLE_EQ(kelvin.map(100), kLeft);
  EXPECT_DOUBLE_EQ(kelvin.map(1), kRight);
  for (double x : {1.0, 1000.0 / 300, 1000.0 / 505, 100.0}) {
    const std::optional<double> stored = inverse.valueAt(inverse.map(x));
    const std::optional<double> temperature = kelvin.valueAt(kelvin.map(x));
    ASSERT_TRUE(stored && temperature) << x;
    EXPECT_NEAR(*stored, x, 1e-12 * 100);
    // Zoom takes its ranges in the axis's own quantity: kelvin, not 1000/T.
    EXPECT_NEAR(*temperature, 1000 / x, 1e-12 * 1000);
  }
}

TEST(ChartAxisMapping, AnAxisWithoutASpanReadsBackNothingAndDrawsNothingAboveItsBottom) {
  struct Case {
    const char* what;
    VerticalMapping v;
    bool centred;
  };
  const Case cases[] = {
      {"no data", VerticalMapping::withoutData(AxisScale::Logarithmic, kTop, kBottom), true},
      {"a single linear value", VerticalMapping::over(AxisScale::Linear, 2, 2, kTop, kBottom), true},
      {"a single logarithmic value", VerticalMapping::over(AxisScale::Logarithmic, 1e16, 1e16, kTop, kBottom), true},
      // Nothing positive: the axis runs from 1e-10 to a maximum without a logarithm.
      {"nothing above zero", VerticalMapping::over(AxisScale::Logarithmic, -5, -1, kTop, kBottom), false},
      // From 0 the axis starts at 0.1, above the largest value.
      {"a maximum below the lower end", VerticalMapping::over(AxisScale::Logarithmic, 0, 0.05, kTop, kBottom), false},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.v.valueAt((kTop + kBottom) / 2)) << c.what;
    for (double y : {-3.0, 0.0, 0.01, 0.05, 2.0, 1e16}) {
      if (c.centred) {
        EXPECT_EQ(c.v.map(y), (kTop + kBottom) / 2) << c.what << ", " << y;
      } else {
        EXPECT_GE(c.v.map(y), kBottom) << c.what << ", " << y;
      }
    }
  }
}

TEST(ChartLogAxisLabels, StandAtEveryPowerOfTenUpToTheEdgesAndNoFurther) {
  struct Case {
    const char* what;
    double min, max;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"a minimum just above a power leaves it out", std::nextafter(1e10, 1e300), 1e12, {1e11, 1e12}},
      {"a minimum just below a power takes it", std::nextafter(1e10, 0.0), 1e12, {1e10, 1e11, 1e12}},
      {"a maximum just below a power leaves it out", 1e14, std::nextafter(1e16, 0.0), {1e14, 1e15}},
      // Each label is the double a literal power of ten reads as: ten times 1e-17 lies above
      // 1e-16, and 10^23, halfway between two doubles, reads as the lower one, where the power
      // function gives the upper.
      {"decades that products of ten miss", 1e-20, 1e-16, {1e-20, 1e-19, 1e-18, 1e-17, 1e-16}},
      {"decades that powers miss", 1e20, 1e23, {1e20, 1e21, 1e22, 1e23}},
      {"the top of the doubles", 1e306, DBL_MAX, {1e306, 1e307, 1e308}},
  };
  for (const Case& c : cases) {
    const VerticalMapping v = VerticalMapping::over(AxisScale::Logarithmic, c.min, c.max, kTop, kBottom);
    const std::vector<AxisLabel> labels = logarithmicAxisLabels(v, c.min, c.max, "#.#e-##");
    std::vector<double> values;
    for (const AxisLabel& label : labels) {
      values.push_back(label.value);
      EXPECT_EQ(label.position, v.map(label.value)) << c.what;
      EXPECT_GE(label.position, kTop - 1e-9) << c.what;
      EXPECT_LE(label.position, kBottom + 1e-9) << c.what;
    }
    EXPECT_EQ(values, c.values) << c.what;
  }
}

// The exponent of a label's power of ten.
int exponentOf(double power) { return static_cast<int>(std::lround(std::log10(power))); }

TEST(ChartLogAxisLabels, LabelOnlyEveryKthDecadeWhereEveryDecadeWouldOverlap) {
  // The plot has 280 rows; a label takes `height` of them.
  struct Case {
    const char* what;
    double min, max, height;
    int stride;
    std::vector<int> exponents;
  };
  const Case cases[] = {
      {"thirteen decades have room for every label", 1e4, 1e17, 14, 1, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
      // 14 rows a decade: the labels touch without overlapping, as the default p chart's do.
      {"decades exactly a label apart", 1, 1e20, 14, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"a little less than a label a decade", 1, 1e21, 14, 2, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
      // Exactly compensated doping: the electrons fall to 1e-265 at 10 K.
      {"hundreds of decades", 1.36e-265, 8.4e17, 14, 50, {-250, -200, -150, -100, -50, 0}},
      {"the doubles' whole range", 5e-324, DBL_MAX, 14, 50, {-300, -250, -200, -150, -100, -50, 0, 50, 100, 150, 200, 250, 300}},
      // 1.2 decades in 280 rows, each label 300 rows high: every second decade, and 1e5 has an
      // odd exponent; a lone label overlaps nothing, so the axis keeps it.
      {"no multiple of k within the range", 3e4, 5e5, 300, 2, {5}},
      {"no label height asked for", 1.36e-265, 8.4e17, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VerticalMapping v = VerticalMapping::over(AxisScale::Logarithmic, c.min, c.max, kTop, kBottom);
    EXPECT_EQ(logarithmicLabelStride(v, c.height), c.stride);
    const std::vector<AxisLabel> labels = logarithmicAxisLabels(v, c.min, c.max, "#.#e-##", c.height);
    if (c.exponents.empty()) {
      EXPECT_EQ(labels.size(), logarithmicAxisLabels(v, c.min, c.max, "#.#e-##").size());
      continue;
    }
    std::vector<int> exponents;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      exponents.push_back(exponentOf(labels[i].value));
      EXPECT_EQ(labels[i].position, v.map(labels[i].value));
      if (i > 0) {
        EXPECT_GE(labels[i - 1].position - labels[i].position, c.height) << labels[i].value;
      }
    }
    EXPECT_EQ(exponents, c.exponents);
  }
}

TEST(ChartAxisMapping, AWidenedAxisKeepsItsOldEndsThatManyPixelsInside) {
  struct Case {
    const char* what;
    AxisScale scale;
    double min, max;
  };
  const Case cases[] = {
      {"linear", AxisScale::Linear, -0.35, 1.2},
      {"the ionised fractions, 0 to 1", AxisScale::Linear, 0, 1},
      {"logarithmic", AxisScale::Logarithmic, 1e10, 1e16},
      // From zero the lower end is 0.1, and that is what stands inside the frame.
      {"logarithmic from zero", AxisScale::Logarithmic, 0, 1e3},
      {"logarithmic over hundreds of decades", AxisScale::Logarithmic, 1.36e-265, 8.4e17},
  };
  constexpr double kRoom = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VerticalMapping v = VerticalMapping::over(c.scale, c.min, c.max, kTop, kBottom);
    const VerticalMapping w = v.widenedBy(kRoom);
    EXPECT_NEAR(w.map(v.lowerEnd), kBottom - kRoom, 1e-9);
    EXPECT_NEAR(w.map(v.upperEnd), kTop + kRoom, 1e-9);
    EXPECT_LT(w.lowerEnd, v.lowerEnd);
    EXPECT_GT(w.upperEnd, v.upperEnd);
    // The new ends are where the edges read back.
    EXPECT_NEAR(*w.valueAt(kBottom), w.lowerEnd, 1e-9 * std::abs(w.lowerEnd) + 1e-12);
    EXPECT_NEAR(*w.valueAt(kTop), w.upperEnd, 1e-9 * std::abs(w.upperEnd));
    if (c.scale == AxisScale::Logarithmic) {
      // Multiplied, not shifted: a decade keeps one height all along the axis.
      const double decade = v.lowerEnd * 10;
      EXPECT_NEAR(w.map(v.lowerEnd) - w.map(decade), w.map(v.upperEnd / 10) - w.map(v.upperEnd), 1e-9);
    }
  }
  const VerticalMapping unchanged[] = {
      VerticalMapping::withoutData(AxisScale::Logarithmic, kTop, kBottom),
      VerticalMapping::over(AxisScale::Linear, 2, 2, kTop, kBottom),
      VerticalMapping::over(AxisScale::Logarithmic, -5, -1, kTop, kBottom),  // nothing has a logarithm
      VerticalMapping::over(AxisScale::Linear, 0, 1, kTop, kTop + 12),         // no rows to spare
  };
  for (const VerticalMapping& v : unchanged) EXPECT_EQ(v.widenedBy(kRoom), v);
  EXPECT_EQ(VerticalMapping::over(AxisScale::Linear, 0, 1, kTop, kBottom).widenedBy(0),
            VerticalMapping::over(AxisScale::Linear, 0, 1, kTop, kBottom));
}

TEST(ChartZoomRanges, OnlyFiniteRisingRangesWithDistinctPixelsZoom) {
  struct Case {
    AxisRange range;
    bool zooms;
  };
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {{1, 2}, true},           {{-1e-300, 1e-300}, true}, {{2, 1}, false},          {{1, 1}, false},
      {{0, inf}, false},        {{-inf, 0}, false},        {{nan, 1}, false},        {{1, nan}, false},
      {{1e17, 1e17 + 64}, false},  // a few units in the last place of values far from zero
      {{1e17, 1e17 + 1e6}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isZoomableRange(c.range), c.zooms) << c.range.lower << " to " << c.range.upper;
  }
}

}  // namespace
}  // namespace npc
