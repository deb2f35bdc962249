// The teaching views of the charts: overlays and their part in the axes' ranges, the
// temperature axis, shaded ranges, end labels and the legend, and the promise that with every
// view off a chart is drawn exactly as before.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "session/held_sets.h"
#include "ui/chart_teaching_views.h"
#include "ui/chart_widget.h"
#include "ui/fonts.h"

namespace npc {
namespace {

// A sweep of the default kind: T from 10 K to 1000 K in 10 K steps, x = 1000/T falling.
std::vector<double> sweepTemperatures() {
  std::vector<double> t;
  for (int k = 10; k <= 1000; k += 10) t.push_back(k);
  return t;
}

// Teaching quantities of silicon-like numbers, smooth in T; regimes by temperature.
TeachingPoint teachingPointAt(double T) {
  TeachingPoint p;
  p.Ec = 1.17 - 4.73e-4 * T * T / (T + 636);
  p.Ev = 0;
  p.Ei = p.Ec / 2 - 0.0002 * T;
  p.ED = p.Ec - 0.039;
  p.EA = 0.045;
  p.ni = 1e19 * std::pow(T / 300, 1.5) * std::exp(-p.Ec / (2 * 8.617e-5 * T));
  p.donorsIonised = 1 - std::exp(-T / 40);
  p.acceptorsIonised = 1 - std::exp(-T / 30);
  p.regime = T < 100 ? Regime::FreezeOut : T < 600 ? Regime::Extrinsic : Regime::Intrinsic;
  return p;
}

// The four charts of the window at its size, filled as a run fills them.
struct FourCharts {
  ChartWidget charts[4];
  TeachingChartViews views{charts[0], charts[1], charts[2], charts[3]};
  FourCharts() {
    for (int c = 1; c <= 3; ++c) configureChart(charts[c - 1], c);
    charts[3].setSettings(ionisationChartSettings());
    for (ChartWidget& chart : charts) chart.resize(385, 345);
  }
  void run() {
    for (double T : sweepTemperatures()) {
      const double x = 1000 / T;
      charts[0].addPoint(x, 1e16 * (1 - std::exp(-T / 60)) + 1e10);
      charts[1].addPoint(x, 1e4 * std::exp(T / 80));
      charts[2].addPoint(x, 1.1 - 0.0005 * T);
      views.addTeachingPoint(x, teachingPointAt(T));
    }
  }
  ChartWidget& electrons() { return charts[0]; }
  ChartWidget& level() { return charts[2]; }
  ChartWidget& ionisation() { return charts[3]; }
};

bool samePicture(const ChartWidget& a, const ChartWidget& b) { return a.picture() == b.picture(); }

TEST(ChartOverlays, EveryViewOffDrawsExactlyTheChartWithoutThem) {
  // Charts that never had teaching views, and charts whose views went on and off again with
  // points, held sets and every axis choice in between.
  ChartWidget plain[3];
  for (int c = 1; c <= 3; ++c) {
    configureChart(plain[c - 1], c);
    plain[c - 1].resize(385, 345);
    for (double T : sweepTemperatures()) {
      plain[c - 1].addPoint(1000 / T, c == 1 ? 1e16 * (1 - std::exp(-T / 60)) + 1e10
                                              : c == 2 ? 1e4 * std::exp(T / 80) : 1.1 - 0.0005 * T);
    }
  }
  FourCharts charts;
  charts.run();
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(samePicture(plain[c], charts.charts[c])) << "never switched on, chart " << c + 1;

  ChartViews all;
  all.levels = all.intrinsic = all.ionisation = all.regimes = true;
  all.xAxis = ChartXAxis::Temperature;
  all.carrierScale = CarrierAxisScale::Linear;
  charts.views.showViews(all);
  HeldSet held;
  held.label = "held";
  for (auto& curve : held.curves) curve = {50, 1e12, 2, 2e12};
  charts.views.showHeldSets({held, held});
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(samePicture(plain[c], charts.charts[c])) << "switched on, chart " << c + 1;

  charts.views.showViews(ChartViews{});
  charts.views.showHeldSets({});
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(samePicture(plain[c], charts.charts[c])) << "switched off, chart " << c + 1;
}

TEST(ChartOverlays, WhichLinesSetTheAxesRange) {
  // The Fermi-level chart's main line runs from 0.6 to 1.0 eV.
  struct Case {
    const char* name;
    OverlayStyle style;
    bool visible;
    std::vector<std::pair<double, double>> points;
    AxisRange left, bottom;
  };
  OverlayStyle widening, clipped;
  clipped.widensAxes = false;
  const Case cases[] = {
      {"hidden", widening, false, {{0.5, 1.2}, {1, 0}}, {0.6, 1.0}, {1, 4}},
      {"widening, above and below", widening, true, {{1, 1.2}, {2, 0}}, {0, 1.2}, {1, 4}},
      {"widening, beyond x", widening, true, {{0.5, 0.8}, {8, 0.7}}, {0.6, 1.0}, {0.5, 8}},
      {"clipped", clipped, true, {{0.5, 1.2}, {8, -3}}, {0.6, 1.0}, {1, 4}},
      {"widening, empty", widening, true, {}, {0.6, 1.0}, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartWidget chart;
    configureChart(chart, 3);
    chart.resize(385, 345);
    for (double x : {1.0, 2.0, 3.0, 4.0}) chart.addPoint(x, 0.6 + 0.1 * (x - 1) + (x == 4 ? 0.1 : 0));
    const int overlay = chart.addOverlay(c.style);
    for (const auto& [x, y] : c.points) chart.addOverlayPoint(overlay, x, y);
    chart.setOverlayVisible(overlay, c.visible);
    EXPECT_EQ(chart.leftAxisRange().lower, c.left.lower);
    EXPECT_NEAR(chart.leftAxisRange().upper, c.left.upper, 1e-15);
    EXPECT_EQ(chart.bottomAxisRange(), c.bottom);
  }
}

TEST(ChartOverlays, OverlayLinesFollowTheAxesTheMainLineMoves) {
  ChartWidget chart;
  configureChart(chart, 3);
  chart.resize(385, 345);
  chart.addPoint(1, 0.2);
  chart.addPoint(2, 0.4);
  const int overlay = chart.addOverlay(OverlayStyle{});
  chart.addOverlayPoint(overlay, 1, 0.3);
  chart.addOverlayPoint(overlay, 2, 0.3);
  chart.setOverlayVisible(overlay, true);
  ASSERT_FALSE(chart.overlayLinePieces(overlay).empty());  // drawn once, and cached
  chart.addPoint(3, 0.9);  // the main line alone widens both axes
  const std::vector<QPolygonF>& pieces = chart.overlayLinePieces(overlay);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].front(), chart.mapToPixels(1, 0.3));
  EXPECT_EQ(pieces[0].back(), chart.mapToPixels(2, 0.3));
}

TEST(ChartOverlays, IntrinsicDensityNeverStretchesTheLogarithmicAxis) {
  // ni at 10 K is about 1e-265 cm^-3; the densities' own range is ten decades.
  FourCharts charts;
  charts.run();
  const std::vector<AxisLabel> before = charts.electrons().leftAxisLabels();
  const AxisRange range = charts.electrons().leftAxisRange();
  ChartViews views;
  views.intrinsic = true;
  charts.views.showViews(views);
  EXPECT_LT(charts.electrons().overlaySeries(charts.electrons().overlayCount() - 1).minY(), 1e-200);
  EXPECT_EQ(charts.electrons().leftAxisRange(), range);
  EXPECT_EQ(charts.electrons().leftAxisLabels().size(), before.size());
  // Drawn where it lies within that range, and only there.
  bool drawn = false;
  const QRectF plot = QRectF(charts.electrons().plotRect()).adjusted(-2, -2, 2, 2);
  for (int i = 0; i < charts.electrons().overlayCount(); ++i) {
    for (const QPolygonF& piece : charts.electrons().overlayLinePieces(i)) {
      drawn = true;
      for (const QPointF& p : piece) EXPECT_TRUE(plot.contains(p)) << p.x() << "," << p.y();
    }
  }
  EXPECT_TRUE(drawn);
  // It leaves the plot through the bottom near the high temperatures: named there, not beside
  // the plot's right-hand edge where it never comes.
  const std::vector<ChartWidget::EndLabel> labels = charts.electrons().endLabels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "ni");
  const QRect plotRect = charts.electrons().plotRect();
  EXPECT_TRUE(QRectF(plotRect).contains(labels[0].rect));
  EXPECT_LT(labels[0].rect.left(), plotRect.left() + plotRect.width() / 2);
}

TEST(ChartOverlays, LevelsWidenTheAxisAndTheIonisationChartRunsFromZeroToOne) {
  FourCharts charts;
  charts.run();
  ChartViews views;
  views.levels = true;
  views.ionisation = true;
  charts.views.showViews(views);
  const AxisRange left = charts.level().leftAxisRange();
  EXPECT_EQ(left.lower, 0.0);                                 // Ev
  EXPECT_EQ(left.upper, teachingPointAt(10).Ec);              // Ec at the lowest temperature
  EXPECT_EQ(charts.ionisation().leftAxisRange(), (AxisRange{0, 1}));
  EXPECT_EQ(charts.ionisation().series().size(), 100u);
  // The end labels: one per level and EF, beside the plot, none covering another.
  const std::vector<ChartWidget::EndLabel> labels = charts.level().endLabels();
  ASSERT_EQ(labels.size(), 6u);
  const QRect plot = charts.level().plotRect();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_GT(labels[i].rect.left(), plot.left() + plot.width()) << labels[i].text.toStdString();
    EXPECT_LE(labels[i].rect.right(), charts.level().width()) << labels[i].text.toStdString();
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect)) << labels[i].text.toStdString() << " " << labels[j].text.toStdString();
    }
  }
}

TEST(ChartOverlays, HeldSetsSetTheLeftAxisAsTheLiveLineWouldWithTheirPoints) {
  // The live n line runs from about 1e10 to 1e16; the EF line from 0.6 to 1.1 eV.
  struct Case {
    const char* name;
    HeldCurve curve;
    std::vector<double> xy;  // the held set's points
  };
  const Case cases[] = {
      {"n above the live line", HeldElectrons, {100, 1e13, 1, 5.5e18}},
      // A held density of 0 (nothing has a logarithm): the axis starts at 0.1, as it would for
      // a live 0.
      {"n with a zero", HeldElectrons, {100, 0, 50, 1e12, 1, 1e15}},
      {"n far below", HeldElectrons, {100, 1e-30, 1, 1e15}},
      {"EF above and below", HeldFermiLevel, {100, 1.3, 1, 0.05}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FourCharts charts;
    charts.run();
    HeldSet held;
    held.label = "held";
    held.curves[c.curve] = c.xy;
    charts.views.showHeldSets({held});
    ChartWidget& chart = charts.charts[c.curve == HeldElectrons ? 0 : 2];
    // The same chart with the held points in its own line.
    ChartWidget joined;
    joined.setSettings(chart.settings());
    joined.resize(chart.size());
    for (const ChartSeries::Point& p : chart.series()) joined.addPoint(p.x, p.y);
    for (std::size_t i = 0; i + 1 < c.xy.size(); i += 2) joined.addPoint(c.xy[i], c.xy[i + 1]);
    EXPECT_EQ(chart.leftAxisRange(), joined.leftAxisRange());
    EXPECT_EQ(chart.bottomAxisRange(), joined.bottomAxisRange());
    std::vector<std::string> labels, joinedLabels;
    for (const AxisLabel& label : chart.leftAxisLabels()) labels.push_back(label.text.toStdString());
    for (const AxisLabel& label : joined.leftAxisLabels()) joinedLabels.push_back(label.text.toStdString());
    EXPECT_EQ(labels, joinedLabels);
  }
}

using testing::MainWindowTest;

TEST_F(MainWindowTest, AHeldGermaniumRunStaysWithinTheAxesOfALaterSiliconRun) {
  form->MaterialGermanium->trigger();
  form->Button1->click();
  form->HoldResults->trigger();
  form->MaterialSilicon->trigger();
  form->Button1->click();
  ASSERT_TRUE(boxes.shown().empty());
  ASSERT_EQ(form->session().heldSets().size(), 1u);
  const std::pair<ChartWidget*, HeldCurve> charts[] = {
      {form->Chart1, HeldElectrons}, {form->Chart2, HeldHoles}, {form->Chart3, HeldFermiLevel}};
  for (const auto& [chart, curve] : charts) {
    SCOPED_TRACE(chart->objectName().toStdString());
    const std::vector<double>& xy = form->session().heldSets()[0].curves[curve];
    ASSERT_FALSE(xy.empty());
    double low = xy[1], high = xy[1];
    for (std::size_t i = 1; i < xy.size(); i += 2) low = std::min(low, xy[i]), high = std::max(high, xy[i]);
    // Germanium's smaller gap: more carriers at the top, a lower EF; beyond the live line.
    if (curve == HeldFermiLevel) {
      EXPECT_LT(low, chart->series().minY());
    } else {
      EXPECT_GT(high, chart->series().maxY());
    }
    const AxisRange range = chart->leftAxisRange();
    EXPECT_GE(range.upper, high);
    EXPECT_LE(range.lower, chart->settings().leftAxisScale == AxisScale::Logarithmic && !(low > 0) ? 0.1 : low);
  }
}

TEST(ChartTemperatureAxis, MapsZoomsAndReadsOutInKelvin) {
  FourCharts charts;
  charts.run();
  ChartWidget& chart = charts.level();
  ChartViews views;
  views.xAxis = ChartXAxis::Temperature;
  charts.views.showViews(views);
  EXPECT_EQ(chart.bottomAxis(), BottomAxis::Temperature);
  EXPECT_EQ(chart.bottomAxisRange(), (AxisRange{10, 1000}));
  const QRect plot = chart.plotRect();
  // T = 505 K halfway; the lowest temperature at the left edge.
  EXPECT_NEAR(chart.mapToPixels(1000.0 / 505, 0.8).x(), plot.left() + plot.width() / 2.0, 1e-9);
  EXPECT_NEAR(chart.mapToPixels(100, 0.8).x(), plot.left(), 1e-9);
  for (const AxisLabel& label : chart.bottomAxisLabels()) {
    EXPECT_NEAR(label.position, chart.mapToPixels(1000 / label.value, 0).x(), 1e-6) << label.text.toStdString();
  }
  // The readout finds the point under the pointer and still names both T and 1000/T.
  const QPointF at300 = chart.mapToPixels(1000.0 / 300, 1.1 - 0.0005 * 300);
  const std::optional<std::size_t> nearest = chart.nearestPoint(at300 + QPointF(1, 1));
  ASSERT_TRUE(nearest);
  EXPECT_EQ(chart.series()[*nearest].x, 1000.0 / 300);
  EXPECT_TRUE(chart.readoutText(*nearest).startsWith("T = 300 K\n1000/T = 3.3333333"));

  // Zoomed to 200-400 K, the line runs from edge to edge through the points of that range.
  chart.setZoom(AxisRange{200, 400}, std::nullopt);
  EXPECT_EQ(chart.bottomAxisRange(), (AxisRange{200, 400}));
  double leftmost = 1e9, rightmost = -1e9;
  for (const QPolygonF& piece : chart.linePieces()) {
    for (const QPointF& p : piece) {
      leftmost = std::min(leftmost, p.x());
      rightmost = std::max(rightmost, p.x());
    }
  }
  EXPECT_LE(leftmost, plot.left());
  EXPECT_GE(rightmost, plot.left() + plot.width());
  // Back to 1000/T: unzoomed, as the points are stored.
  charts.views.showViews(ChartViews{});
  EXPECT_FALSE(chart.isZoomed());
  EXPECT_EQ(chart.bottomAxisRange(), (AxisRange{1, 100}));
}

TEST(ChartOverlays, ShadedRangesFollowTheAxis) {
  FourCharts charts;
  charts.run();
  ChartViews views;
  views.regimes = true;
  charts.views.showViews(views);
  ChartWidget& chart = charts.electrons();
  ASSERT_EQ(chart.shadedRanges().size(), 3u);
  // The border between freeze-out (below 100 K) and extrinsic lies halfway between 90 K and 100 K
  // in 1000/T.
  EXPECT_EQ(chart.shadedRanges()[0].from, (1000.0 / 90 + 1000.0 / 100) / 2);
  const auto colourAt = [&](double T) {
    const QImage image = chart.picture();
    const QPointF p = chart.mapToPixels(1000 / T, 0);
    return image.pixelColor(static_cast<int>(p.x()), chart.plotRect().top() + chart.plotRect().height() - 3);
  };
  // The freeze-out is shaded on the right of the 1000/T axis and on the left of the T axis.
  const QColor freezeOut = colourAt(30);
  EXPECT_NE(freezeOut, colourAt(300));
  views.xAxis = ChartXAxis::Temperature;
  charts.views.showViews(views);
  EXPECT_EQ(colourAt(30), freezeOut);
  EXPECT_LT(chart.mapToPixels(1000.0 / 30, 0).x(), chart.mapToPixels(1000.0 / 300, 0).x());
}

TEST(ChartLegend, NamesTheLinesOnlyBesideHeldSetsAndAvoidsTheLines) {
  FourCharts charts;
  charts.run();
  ChartWidget& chart = charts.electrons();
  EXPECT_TRUE(chart.legendEntries().empty());
  EXPECT_TRUE(chart.legendRect().isEmpty());
  ChartViews views;
  views.intrinsic = true;  // ni is labelled at its end, not in a legend
  charts.views.showViews(views);
  EXPECT_TRUE(chart.legendEntries().empty());

  HeldSet first, second;
  first.label = "ND=1E15";
  second.label = "Ge・FD統計 ND=1E17";
  for (double T : sweepTemperatures()) {
    for (auto* set : {&first, &second}) {
      set->curves[HeldElectrons].push_back(1000 / T);
      set->curves[HeldElectrons].push_back((set == &first ? 1e15 : 1e17) * (1 - std::exp(-T / 60)) + 1e10);
    }
  }
  charts.views.showHeldSets({first, second});
  const std::vector<ChartWidget::LegendEntry> entries = chart.legendEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "現在の結果");
  EXPECT_EQ(entries[1].text, "ND=1E15");
  EXPECT_EQ(entries[2].text, "Ge・FD統計 ND=1E17");
  EXPECT_NE(entries[1].colour, entries[2].colour);
  // The axis takes in the held sets: 1e17 is above the live line.
  EXPECT_GE(chart.leftAxisRange().upper, 1e17 * (1 - std::exp(-1000.0 / 60)));
  // n rises to the left (high T) and falls to the right: the legend is not where the lines are.
  const QRectF legend = chart.legendRect();
  std::vector<QPolygonF> lines = chart.linePieces();
  for (int i = 0; i < chart.overlayCount(); ++i) {
    for (const QPolygonF& piece : chart.overlayLinePieces(i)) lines.push_back(piece);
  }
  for (const QPolygonF& piece : lines) {
    for (const QPointF& p : piece) EXPECT_FALSE(legend.contains(p)) << p.x() << "," << p.y();
  }
  // The ionisation chart always names its two lines.
  views.ionisation = true;
  charts.views.showViews(views);
  const std::vector<ChartWidget::LegendEntry> ionisation = charts.ionisation().legendEntries();
  ASSERT_EQ(ionisation.size(), 2u);
  EXPECT_EQ(ionisation[0].text, "ND+/ND");
  EXPECT_EQ(ionisation[1].text, "NA-/NA");
}

// ---- Colours a colour-blind reader tells apart -------------------------------------------------

// What a deuteranope (no green-sensitive cones, about one man in a hundred) sees of an sRGB
// colour: the simulation of Machado, Oliveira and Fernandes, "A physiologically-based model for
// simulation of color vision deficiency", IEEE TVCG 15 (2009), its matrix for severity 1.0,
// applied to linear RGB.
using Rgb = std::array<double, 3>;  // 0 to 255, sRGB
double linear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double encoded(double v) {
  v = std::clamp(v, 0.0, 1.0);
  return 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}
Rgb asDeuteranope(const Rgb& c) {
  constexpr double m[3][3] = {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
  const double l[3] = {linear(c[0]), linear(c[1]), linear(c[2])};
  Rgb seen{};
  for (int i = 0; i < 3; ++i) seen[i] = encoded(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
  return seen;
}
// A translucent colour as painted on white.
Rgb onWhite(const QColor& c) {
  const double a = c.alphaF();
  return {a * c.red() + (1 - a) * 255, a * c.green() + (1 - a) * 255, a * c.blue() + (1 - a) * 255};
}
// CIE L*, the lightness a reader sees (D65 white).
double lightness(const Rgb& c) {
  const double y = 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
  const double f = y > 216.0 / 24389 ? std::cbrt(y) : (24389.0 / 27 * y + 16) / 116;
  return 116 * f - 16;
}
double distance(const Rgb& a, const Rgb& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

TEST(ChartPalette, RegimeShadesAndNiStayApartForADeuteranope) {
  // The three regimes differ in lightness as a deuteranope sees them (the shades that came
  // before, green and orange, were 1.3 apart: one shade).
  const Regime regimes[] = {Regime::FreezeOut, Regime::Extrinsic, Regime::Intrinsic};
  for (Regime a : regimes) {
    for (Regime b : regimes) {
      if (a >= b) continue;
      const double la = lightness(asDeuteranope(onWhite(TeachingChartViews::regimeShade(a))));
      const double lb = lightness(asDeuteranope(onWhite(TeachingChartViews::regimeShade(b))));
      EXPECT_GT(std::abs(la - lb), 5.0) << static_cast<int>(a) << " against " << static_cast<int>(b);
    }
  }
  // ni far from the red n and the blue p (the orange it had was 7 from n: the same line).
  FourCharts charts;
  const ChartWidget& electrons = charts.electrons();
  std::optional<QColor> ni;
  for (int i = 0; i < electrons.overlayCount(); ++i) {
    if (electrons.overlayStyle(i).endLabel == "ni") ni = electrons.overlayStyle(i).colour;
  }
  ASSERT_TRUE(ni);
  const Rgb seenNi = asDeuteranope(onWhite(*ni));
  for (int chart : {1, 2}) {
    EXPECT_GT(distance(seenNi, asDeuteranope(onWhite(settingsForChart(chart).lineColour))), 100.0) << "chart " << chart;
  }
}

TEST(ChartPalette, EightHeldSetsDifferWithoutTheirColours) {
  FourCharts charts;
  charts.run();
  std::vector<HeldSet> sets(kMaxHeldSets);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    sets[i].label = "set " + std::to_string(i);
    sets[i].curves[HeldElectrons] = {10, 1e12, 2, 2e12};
  }
  charts.views.showHeldSets(sets);
  std::set<std::pair<int, qreal>> dashes;
  for (const ChartWidget::LegendEntry& e : charts.electrons().legendEntries()) {
    if (e.text.startsWith("set")) {
      EXPECT_GE(e.width, 1.5) << e.text.toStdString();
      dashes.insert({static_cast<int>(e.penStyle), e.width});
    }
  }
  EXPECT_EQ(dashes.size(), kMaxHeldSets);
}

// ---- The legend -------------------------------------------------------------------------------

// The held sets' names as the session writes them (heldSetLabel, no-break spaces in each pair).
HeldSet heldSetOf(double density, const char* densityText) {
  HeldSet set;
  SweepParameters sweep;
  sweep.ND = std::atof(densityText);
  sweep.dED = 39;
  sweep.NA = 1e10;
  sweep.dEA = 45;
  set.label = heldSetLabel(sweep);
  for (double T : sweepTemperatures()) {
    set.curves[HeldElectrons].push_back(1000 / T);
    set.curves[HeldElectrons].push_back(density * (1 - std::exp(-T / 60)) + 1e10);
  }
  return set;
}

TEST(ChartLegend, WritesEveryNameInFullOverThePlotOrBesideAWideChart) {
  FourCharts charts;
  charts.run();
  ChartWidget& chart = charts.electrons();
  const std::vector<HeldSet> sets = {heldSetOf(1e14, "1e14"), heldSetOf(1e15, "1e15"), heldSetOf(1e17, "1e17")};
  charts.views.showHeldSets(sets);
  const std::vector<ChartWidget::LegendEntry> entries = chart.legendEntries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1].text.toStdString(), sets[0].label);
  // Over the plot of the window's chart: within three quarters of its width, each held set on two
  // lines (the donors, then the acceptors), the current results on one.
  const QRect plot = chart.plotRect();
  const QRect legend = chart.legendRect();
  EXPECT_TRUE(plot.contains(legend));
  EXPECT_LE(legend.width(), plot.width() * 3 / 4);
  const int lineHeight = QFontMetrics(pixelFont(kGothicFamily, 10)).height();
  EXPECT_EQ(legend.height(), 7 * lineHeight + 6);

  // A wide chart sets it beside the plot, right of the end labels, the plot making room.
  chart.resize(ChartWidget::kLegendBesideWidth, 400);
  const QRect widePlot = chart.plotRect();
  const QRect beside = chart.legendRect();
  EXPECT_GT(beside.left(), widePlot.left() + widePlot.width());
  EXPECT_LE(beside.left() + beside.width(), chart.width());
  EXPECT_LE(beside.height(), 7 * lineHeight + 6);
  charts.views.showHeldSets({});
  EXPECT_GT(chart.plotRect().width(), widePlot.width() + beside.width() / 2);
  // One pixel narrower, over the plot again.
  charts.views.showHeldSets(sets);
  chart.resize(ChartWidget::kLegendBesideWidth - 1, 400);
  EXPECT_TRUE(chart.plotRect().contains(chart.legendRect()));
}

TEST(ChartLegend, CoversNoTextOfThePlot) {
  // Both lines run along the top of a chart from 0 to 1: every place at the foot is free of
  // lines, but its corners hold a hatched range's name (left) and a border's temperature (right).
  ChartWidget chart;
  ChartSettings settings = settingsForChart(3);
  settings.fixedLeftRange = AxisRange{0, 1};
  settings.legendLabel = "live";
  chart.setSettings(settings);
  chart.resize(385, 345);
  OverlayStyle style;
  style.legendLabel = "held";
  const int held = chart.addOverlay(style);
  chart.setOverlayVisible(held, true);
  for (double x : {1.0, 2.0, 3.0, 4.0}) {
    chart.addPoint(x, 0.95);
    chart.addOverlayPoint(held, x, 0.9);
  }
  ShadedRange hatched{1, 1.6, Qt::gray, "縮退", Qt::BDiagPattern};
  ShadedRange solid{3.6, 4, Qt::yellow, "range"};
  solid.fromBorderText = "≈ 278 K";
  chart.setShadedRanges({solid, hatched});
  const std::vector<ChartWidget::RangeLabel> texts = chart.rangeLabels();
  ASSERT_EQ(texts.size(), 3u);
  const QRectF legend = chart.legendRect();
  for (const ChartWidget::RangeLabel& text : texts) EXPECT_FALSE(legend.intersects(text.rect)) << text.text.toStdString();
  EXPECT_GT(legend.bottom(), chart.mapToPixels(1, 0.8).y()) << "below the lines";
}

// ---- The regimes' names and borders -----------------------------------------------------------

TEST(ChartRegimes, EveryRangeIsNamedAboveThePlotEvenANarrowOne) {
  FourCharts charts;
  charts.run();
  ChartViews views;
  views.regimes = true;
  charts.views.showViews(views);
  // Intrinsic above 769 K, freeze-out below 20 K: each narrow on one of the two axes.
  charts.views.setRegimeRanges({{1, 1.3, Regime::Intrinsic}, {1.3, 50, Regime::Extrinsic}, {50, 100, Regime::FreezeOut}}, {});
  struct Case {
    ChartXAxis axis;
    std::vector<QString> names;
  };
  const Case cases[] = {{ChartXAxis::InverseTemperature, {"真性", "外因性領域", "凍結領域"}},
                        {ChartXAxis::Temperature, {"真性領域", "外因性領域", "凍結"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis == ChartXAxis::Temperature ? "T" : "1000/T");
    views.xAxis = c.axis;
    charts.views.showViews(views);
    const ChartWidget& chart = charts.electrons();
    const QRect plot = chart.plotRect();
    const double plotRight = plot.left() + plot.width();
    std::vector<ChartWidget::RangeLabel> names, borders;
    for (const ChartWidget::RangeLabel& label : chart.rangeLabels()) (label.border ? borders : names).push_back(label);
    // Every range named, across, in the strip above the plot, none covering another; the narrow
    // one by its short name.
    ASSERT_EQ(names.size(), 3u);
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i].text, c.names[i]);
      EXPECT_LE(names[i].rect.bottom(), plot.top()) << names[i].text.toStdString();
      EXPECT_GT(names[i].rect.width(), names[i].rect.height()) << "across";
      EXPECT_GE(names[i].rect.left(), plot.left());
      EXPECT_LE(names[i].rect.right(), plotRight);
      for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_FALSE(names[i].rect.intersects(names[j].rect));
    }
    // Both borders by their temperatures at the foot of the plot, each centred on its border but
    // where the plot's edge stops it.
    ASSERT_EQ(borders.size(), 2u);
    EXPECT_EQ(borders[0].text, "≈ 769 K");
    EXPECT_EQ(borders[1].text, "≈ 20 K");
    const double at[] = {1.3, 50};
    for (std::size_t i = 0; i < borders.size(); ++i) {
      const QRectF& r = borders[i].rect;
      EXPECT_TRUE(std::abs(r.center().x() - chart.mapToPixels(at[i], 1).x()) < 0.5 || r.left() == plot.left() + 1 ||
                  r.right() == plotRight - 1)
          << borders[i].text.toStdString();
      EXPECT_LE(r.bottom(), plot.top() + plot.height());
      EXPECT_GT(r.top(), plot.top() + plot.height() / 2);
    }
  }
}

}  // namespace
}  // namespace npc
