// The result charts: the sorted series, the axes' labels and where points are drawn, zoom and
// the pointer readout.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "mouse_events.h"
#include "ui/chart_catalogue.h"
#include "ui/chart_series.h"
#include "ui/chart_widget.h"

namespace npc {
namespace {

using testing::drag;
using testing::sendMouse;

using Points = std::vector<std::pair<double, double>>;

Points contents(const ChartSeries& series) {
  Points out;
  for (const auto& p : series) out.emplace_back(p.x, p.y);
  return out;
}

// The insertion rule read literally, on a plain vector: append unless x is smaller than the last
// x, otherwise walk back over the larger ones.
void referenceAdd(Points& points, double x, double y) {
  std::size_t i = points.size();
  if (!points.empty() && x < points.back().first) {
    while (i > 0 && x < points[i - 1].first) --i;
  }
  points.insert(points.begin() + static_cast<std::ptrdiff_t>(i), {x, y});
}

TEST(ChartSeries, FallingXGivesTheSameListAsRisingX) {
  ChartSeries rising, falling;
  for (int t = 10; t <= 1000; t += 10) falling.add(1000.0 / t, t);  // a sweep: x = 1000/T falls
  for (int t = 1000; t >= 10; t -= 10) rising.add(1000.0 / t, t);
  EXPECT_EQ(contents(falling), contents(rising));
  ASSERT_EQ(falling.size(), 100u);
  EXPECT_EQ(falling[0].x, 1.0);
  EXPECT_EQ(falling[99].x, 100.0);
}

TEST(ChartSeries, EqualXGoesAfterTheExistingEqualOnes) {
  struct Case {
    std::vector<double> xs;  // y is the order of adding
    Points expected;
  };
  const Case cases[] = {
      {{1, 1, 1}, {{1, 0}, {1, 1}, {1, 2}}},
      {{2, 1, 1}, {{1, 1}, {1, 2}, {2, 0}}},
      {{1, 3, 2, 2, 1}, {{1, 0}, {1, 4}, {2, 2}, {2, 3}, {3, 1}}},
      {{5, 4, 3, 4}, {{3, 2}, {4, 1}, {4, 3}, {5, 0}}},
  };
  for (const Case& c : cases) {
    ChartSeries series;
    for (std::size_t i = 0; i < c.xs.size(); ++i) series.add(c.xs[i], static_cast<double>(i));
    EXPECT_EQ(contents(series), c.expected);
  }
}

TEST(ChartSeries, MatchesTheLiteralRuleForAnyOrderOfAdding) {
  // Few distinct x values give many equal ones; the mix of directions exercises inserting in
  // both halves, at both ends and growing at both ends.
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    ChartSeries series;
    Points reference;
    std::uniform_int_distribution<int> pick(0, round < 10 ? 7 : 1000);
    for (int i = 0; i < 400; ++i) {
      const double x = pick(random) * 0.5;
      series.add(x, i);
      referenceAdd(reference, x, i);
    }
    ASSERT_EQ(contents(series), reference) << "round " << round;
  }
}

TEST(ChartSeries, NaNXIsAppendedAndLaterPointsWalkBackToIt) {
  ChartSeries series;
  Points reference;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : {3.0, 1.0, nan, 2.0, 0.5, 4.0}) {
    series.add(x, 0);
    referenceAdd(reference, x, 0);
  }
  const Points got = contents(series);
  ASSERT_EQ(got.size(), reference.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(reference[i].first)) {
      EXPECT_TRUE(std::isnan(got[i].first)) << i;
    } else {
      EXPECT_EQ(got[i].first, reference[i].first) << i;
    }
  }
}

TEST(ChartSeries, PointsAddedTogetherLandAsAddedOneByOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<QPointF> earlier;  // added one by one first
    std::size_t roomInFront;
    std::vector<QPointF> together;
  };
  std::vector<QPointF> sweep;
  for (int t = 10; t <= 300; ++t) sweep.emplace_back(1000.0 / t, t % 7 == 0 ? -t : t * 1e10);
  const Case cases[] = {
      {"a sweep into an empty series", {}, 0, sweep},
      {"a sweep into reserved room", {}, 400, sweep},
      {"a sweep running out of reserved room", {{200, 1}}, 50, sweep},
      {"equal xs in front", {{5, 1}}, 8, {{4, 2}, {4, 3}, {3, 0}, {3, -1}, {2, nan}}},
      {"a NaN x among them", {{5, 1}}, 8, {{4, 2}, {nan, 3}, {3, 4}, {1, 5}}},
      {"behind and between", {{5, 1}, {2, 2}}, 8, {{6, 3}, {1, 4}, {3, 5}, {0.5, inf}, {7, -inf}}},
      {"extremes from the points in front", {{5, 1}}, 8, {{4, 9}, {3, -9}, {2, 0}}},
  };
  const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
  for (const Case& c : cases) {
    ChartSeries one, together;
    for (ChartSeries* series : {&one, &together}) {
      for (const QPointF& p : c.earlier) series->add(p.x(), p.y());
      series->reserveInFront(c.roomInFront);
    }
    for (const QPointF& p : c.together) one.add(p.x(), p.y());
    together.add(c.together);
    ASSERT_EQ(together.size(), one.size()) << c.what;
    for (std::size_t i = 0; i < one.size(); ++i) {
      EXPECT_TRUE(same(together[i].x, one[i].x) && same(together[i].y, one[i].y) &&
                  same(together[i].log10y, one[i].log10y))
          << c.what << ", point " << i;
    }
    EXPECT_EQ(together.addedInFront(), one.addedInFront()) << c.what;
    EXPECT_EQ(together.addedBehind(), one.addedBehind()) << c.what;
    EXPECT_EQ(together.addedBetween(), one.addedBetween()) << c.what;
    EXPECT_EQ(together.xOrdered(), one.xOrdered()) << c.what;
    EXPECT_EQ(together.version(), one.version()) << c.what;
    EXPECT_TRUE(same(together.minX(), one.minX()) && same(together.maxX(), one.maxX()) &&
                same(together.minY(), one.minY()) && same(together.maxY(), one.maxY()))
        << c.what;
  }
}

TEST(ChartSeries, ExtremesFollowTheDataAndClearEmptiesEverything) {
  ChartSeries series;
  series.add(2, 5);
  series.add(1, -3);
  series.add(3, 7);
  EXPECT_EQ(series.minX(), 1);
  EXPECT_EQ(series.maxX(), 3);
  EXPECT_EQ(series.minY(), -3);
  EXPECT_EQ(series.maxY(), 7);
  const auto before = series.version();
  series.clear();
  EXPECT_NE(series.version(), before);
  EXPECT_TRUE(series.empty());
  EXPECT_EQ(series.minY(), 0);
  EXPECT_EQ(series.maxY(), 0);
  series.add(9, 4);
  EXPECT_EQ(series.minY(), 4);
  EXPECT_EQ(series.maxX(), 9);
}

// A chart of the main window's size with the given y values at x = 1, 2, 3, ...
struct ChartFixture {
  explicit ChartFixture(int chartNumber, const std::vector<double>& ys) {
    configureChart(chart, chartNumber);
    chart.resize(385, 345);
    for (std::size_t i = 0; i < ys.size(); ++i) chart.addPoint(static_cast<double>(i + 1), ys[i]);
  }
  std::vector<std::string> leftTexts() const {
    std::vector<std::string> texts;
    for (const AxisLabel& label : chart.leftAxisLabels()) texts.push_back(label.text.toStdString());
    return texts;
  }
  double bottomEdge() const { return chart.plotRect().top() + chart.plotRect().height(); }
  double topEdge() const { return chart.plotRect().top(); }
  ChartWidget chart;
};

TEST(ChartLogAxis, LabelsStandAtEveryPowerOfTenWithinTheRange) {
  struct Case {
    int chart;
    std::vector<double> ys;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // A smallest value of 0 takes 0.1 as the lower end, and labels start there.
      {2, {0, 5, 1e3}, {"1e-1", "1e0", "1e1", "1e2", "1e3"}},
      // Below zero the lower end is 1e-10.
      {1, {-1, 1e-8}, {"1e-10", "1e-9", "1e-8"}},
      // The first value is 10 to the rounded log of the minimum: 1e16 here.
      {1, {3.2e15, 1e16}, {"1e16"}},
      // 1e15 is below the minimum and gets no label.
      {1, {2e15, 5e17}, {"1e16", "1e17"}},
      {1, {1e10, 1e16}, {"1e10", "1e11", "1e12", "1e13", "1e14", "1e15", "1e16"}},
      {2, {0.001, 10}, {"1e-3", "1e-2", "1e-1", "1e0", "1e1"}},
      // Everything equal, or a single point: no labels at all.
      {1, {5, 5, 5}, {}},
      {1, {1e16}, {}},
      {2, {0, 0}, {}},
      // Nothing positive above the lower end.
      {1, {-5, -1}, {}},
  };
  for (const Case& c : cases) {
    ChartFixture f(c.chart, c.ys);
    EXPECT_EQ(f.leftTexts(), c.labels) << "first y " << c.ys.front();
  }
}

TEST(ChartLogAxis, PlacesTheLowerEndAtTheBottomAndTheMaximumAtTheTop) {
  ChartFixture f(1, {1e10, 1e12, 1e16});
  EXPECT_DOUBLE_EQ(f.chart.mapToPixels(1, 1e10).y(), f.bottomEdge());
  EXPECT_DOUBLE_EQ(f.chart.mapToPixels(1, 1e16).y(), f.topEdge());
  EXPECT_NEAR(f.chart.mapToPixels(1, 1e13).y(), (f.bottomEdge() + f.topEdge()) / 2, 1e-9);
  const auto labels = f.chart.leftAxisLabels();
  ASSERT_EQ(labels.size(), 7u);
  EXPECT_DOUBLE_EQ(labels.front().position, f.bottomEdge());
  EXPECT_DOUBLE_EQ(labels.back().position, f.topEdge());
}

TEST(ChartLogAxis, PointsAtOrBelowZeroSitOnTheBottomEdgeAndTinyOnesBelowThePlot) {
  ChartFixture f(2, {0, 0.05, 1, 1e3});
  EXPECT_EQ(f.chart.mapToPixels(1, 0).y(), f.bottomEdge());
  EXPECT_EQ(f.chart.mapToPixels(1, -4).y(), f.bottomEdge());
  EXPECT_DOUBLE_EQ(f.chart.mapToPixels(1, 0.1).y(), f.bottomEdge());
  EXPECT_GT(f.chart.mapToPixels(1, 0.05).y(), f.bottomEdge());  // under 0.1: below the plot
  // The line leaves the plot downwards there and is clipped: nothing is drawn outside it.
  const QRect plot = f.chart.plotRect();
  for (const QPolygonF& piece : f.chart.linePieces()) {
    for (const QPointF& p : piece) EXPECT_LE(p.y(), plot.top() + plot.height() + 2);
  }
}

TEST(ChartAxes, EqualValuesAreDrawnAtTheMiddle) {
  for (int chart : {1, 3}) {
    ChartFixture f(chart, {0.5, 0.5});
    EXPECT_DOUBLE_EQ(f.chart.mapToPixels(1, 0.5).y(), (f.bottomEdge() + f.topEdge()) / 2) << chart;
  }
  ChartWidget single;
  single.resize(385, 345);
  single.addPoint(4, 2);
  const QRect plot = single.plotRect();
  EXPECT_DOUBLE_EQ(single.mapToPixels(4, 2).x(), plot.left() + plot.width() / 2.0);
}

TEST(ChartAxes, AboveTheStartingSizeTheAutomaticRangeKeepsRoomInsideTheFrame) {
  struct Case {
    const char* what;
    ChartSettings settings;
    std::vector<double> ys;
    double lowest, highest;  // the values drawn at the ends of the range: the plot's edges today
  };
  const Case cases[] = {
      {"logarithmic", settingsForChart(1), {1e10, 1e12, 1e16}, 1e10, 1e16},
      {"logarithmic from zero", settingsForChart(2), {0, 5, 1e3}, 0.1, 1e3},
      {"linear", settingsForChart(3), {0.2, 0.9, 1.12}, 0.2, 1.12},
      {"the ionised fractions' fixed range", ionisationChartSettings(), {0.3, 1, 0.6}, 0, 1},
  };
  struct Size {
    QSize size;
    double room;  // pixels between the frame and the range's ends
  };
  const Size sizes[] = {{{385, 345}, 0}, {{500, 345}, 0}, {{385, 348}, 3}, {{800, 700}, 6}, {{1920, 1080}, 6}};
  for (const Case& c : cases) {
    for (const Size& s : sizes) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(s.size.width()) + "x" + std::to_string(s.size.height()));
      ChartWidget chart;
      chart.setSettings(c.settings);
      chart.resize(s.size);
      for (std::size_t i = 0; i < c.ys.size(); ++i) chart.addPoint(static_cast<double>(i + 1), c.ys[i]);
      const QRect plot = chart.plotRect();
      const double top = plot.top(), bottom = plot.top() + plot.height();
      EXPECT_NEAR(chart.mapToPixels(1, c.highest).y(), top + s.room, 1e-9);
      EXPECT_NEAR(chart.mapToPixels(1, c.lowest).y(), bottom - s.room, 1e-9);
      for (const AxisLabel& label : chart.leftAxisLabels()) {
        EXPECT_GE(label.position, top - 1e-9) << label.text.toStdString();
        EXPECT_LE(label.position, bottom + 1e-9) << label.text.toStdString();
      }
      // A zoomed axis runs over the range asked for, edge to edge.
      const AxisRange zoom = c.settings.leftAxisScale == AxisScale::Logarithmic ? AxisRange{1, 100} : AxisRange{0.4, 0.8};
      chart.setZoom(std::nullopt, zoom);
      EXPECT_NEAR(chart.mapToPixels(1, zoom.upper).y(), top, 1e-9);
      EXPECT_NEAR(chart.mapToPixels(1, zoom.lower).y(), bottom, 1e-9);
    }
  }
}

// The rectangles the labels of the left axis are drawn in.
std::vector<QRect> leftLabelRects(const ChartWidget& chart) {
  const int height = QFontMetrics(chartAxisLabelFont()).height();
  std::vector<QRect> rects;
  for (const AxisLabel& label : chart.leftAxisLabels()) {
    const int y = static_cast<int>(std::lround(label.position));
    rects.emplace_back(0, y - height / 2, chart.plotRect().left(), height);
  }
  return rects;
}

// The rows inside the plot that the dotted grey grid crosses from side to side.
std::vector<int> horizontalGridRows(const ChartWidget& chart) {
  const QImage image = chart.picture();
  const QRect plot = chart.plotRect();
  std::vector<int> rows;
  for (int y = plot.top() + 1; y < plot.top() + plot.height(); ++y) {
    int grey = 0;
    for (int x = plot.left() + 1; x < plot.left() + plot.width(); ++x) grey += image.pixel(x, y) == qRgb(128, 128, 128);
    if (grey > plot.width() / 4) rows.push_back(y);
  }
  return rows;
}

using testing::MainWindowTest;

TEST_F(MainWindowTest, ExactlyCompensatedDopingLabelsAFewDecadesWithoutOverlap) {
  // ND = NA: n and p fall to about 1e-265 at 10 K, 282 decades below their top.
  form->Edit3->setText("1e16");
  form->Button1->click();
  ASSERT_TRUE(boxes.shown().empty());
  for (ChartWidget* chart : {form->Chart1, form->Chart2}) {
    SCOPED_TRACE(chart->objectName().toStdString());
    const std::vector<AxisLabel> labels = chart->leftAxisLabels();
    EXPECT_GE(labels.size(), 4u);
    EXPECT_LE(labels.size(), 12u);
    for (const AxisLabel& label : labels) EXPECT_EQ(std::lround(std::log10(label.value)) % 50, 0) << label.value;
    const std::vector<QRect> rects = leftLabelRects(*chart);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " " << j;
    }
    // The grid stands at the labels and nowhere else: lines apart, not stripes.
    std::vector<int> labelRows;
    const QRect plot = chart->plotRect();
    for (const AxisLabel& label : labels) {
      const int y = static_cast<int>(std::lround(label.position));
      if (y > plot.top() && y < plot.top() + plot.height()) labelRows.insert(labelRows.begin(), y);
    }
    EXPECT_EQ(horizontalGridRows(*chart), labelRows);
  }
}

TEST_F(MainWindowTest, TheDefaultRunKeepsEveryLabelOfItsCarrierAxes) {
  struct Label {
    const char* text;
    double position;
  };
  // As the charts drew them before the labels learnt to leave decades out.
  const std::vector<Label> electrons = {
      {"1e4", 284.11357217299559},  {"1e5", 265.93908008683985},  {"1e6", 247.76458800068411},
      {"1e7", 229.59009591452838},  {"1e8", 211.41560382837264},  {"1e9", 193.2411117422169},
      {"1e10", 175.06661965606116}, {"1e11", 156.8921275699054},  {"1e12", 138.71763548374966},
      {"1e13", 120.54314339759392}, {"1e14", 102.36865131143819}, {"1e15", 84.194159225282448},
      {"1e16", 66.019667139126682}, {"1e17", 47.845175052970944}};
  const std::vector<Label> holes = {
      {"1e-1", 297},                {"1e0", 282.88926650987645},  {"1e1", 268.7785330197529},
      {"1e2", 254.66779952962938},  {"1e3", 240.55706603950586},  {"1e4", 226.4463325493823},
      {"1e5", 212.33559905925875},  {"1e6", 198.2248655691352},   {"1e7", 184.11413207901168},
      {"1e8", 170.00339858888813},  {"1e9", 155.89266509876461},  {"1e10", 141.78193160864106},
      {"1e11", 127.67119811851751}, {"1e12", 113.56046462839396}, {"1e13", 99.449731138270408},
      {"1e14", 85.338997648146886}, {"1e15", 71.228264158023364}, {"1e16", 57.117530667899814},
      {"1e17", 43.006797177776264}};
  form->Button1->click();
  const std::pair<ChartWidget*, const std::vector<Label>*> charts[] = {{form->Chart1, &electrons}, {form->Chart2, &holes}};
  for (const auto& [chart, expected] : charts) {
    SCOPED_TRACE(chart->objectName().toStdString());
    const std::vector<AxisLabel> labels = chart->leftAxisLabels();
    ASSERT_EQ(labels.size(), expected->size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].text.toStdString(), (*expected)[i].text);
      EXPECT_EQ(labels[i].position, (*expected)[i].position) << (*expected)[i].text;
    }
  }
}

TEST(ChartAxes, LinearLabelsAreNiceDistinctAndDoNotOverlap) {
  // Chart3 (EF) has the linear left axis; x runs 1..n for every chart.
  ChartFixture ef(3, {0.02, 0.31, 0.56, 1.05});
  const auto left = ef.chart.leftAxisLabels();
  ASSERT_GE(left.size(), 3u);
  for (std::size_t i = 1; i < left.size(); ++i) {
    EXPECT_LT(left[i].position, left[i - 1].position);  // rising values go up
    EXPECT_NE(left[i].text, left[i - 1].text);
    EXPECT_GE(left[i - 1].position - left[i].position, 12.0);
  }
  for (const AxisLabel& label : left) {
    EXPECT_GE(label.value, 0.02 - 1e-12);
    EXPECT_LE(label.value, 1.05 + 1e-12);
  }

  // Bottom axis: thousands separated; labels apart by more than their widths.
  ChartWidget chart;
  chart.resize(385, 345);
  chart.addPoint(0, 1);
  chart.addPoint(2000, 2);
  const auto bottom = chart.bottomAxisLabels();
  bool sawThousand = false;
  for (std::size_t i = 0; i < bottom.size(); ++i) {
    if (bottom[i].value == 1000) {
      sawThousand = true;
      EXPECT_EQ(bottom[i].text.toStdString(), "1,000");
    }
    if (i > 0) {
      EXPECT_GT(bottom[i].position - bottom[i - 1].position, 20.0);
    }
  }
  EXPECT_TRUE(sawThousand);

  // Values far from zero with a range of a few units in their last place still get a finite
  // set of labels.
  ChartWidget far;
  far.resize(385, 345);
  far.addPoint(1e17, 1);
  far.addPoint(1e17 + 64, 2);
  EXPECT_LE(far.bottomAxisLabels().size(), 1000u);

  // A narrow range never repeats a text that the pattern's two decimals would make equal.
  ChartFixture narrow(3, {0.551, 0.5512, 0.559});
  const auto narrowLabels = narrow.chart.leftAxisLabels();
  for (std::size_t i = 1; i < narrowLabels.size(); ++i) EXPECT_NE(narrowLabels[i].text, narrowLabels[i - 1].text);
}

TEST(ChartLine, OnePointDrawsNoLineAndManyPointsStayBoundedByThePlotWidth) {
  ChartWidget chart;
  chart.resize(385, 345);
  chart.addPoint(1, 1e16);
  EXPECT_TRUE(chart.linePieces().empty());

  for (int i = 1; i <= 200000; ++i) chart.addPoint(1000.0 / (10 + 0.005 * i), 1e10 + i * 1e11);
  std::size_t vertices = 0;
  for (const QPolygonF& piece : chart.linePieces()) vertices += static_cast<std::size_t>(piece.size());
  EXPECT_GT(vertices, 0u);
  EXPECT_LE(vertices, 4u * static_cast<std::size_t>(chart.plotRect().width() + 1) + 2);

  chart.clearSeries();
  EXPECT_TRUE(chart.linePieces().empty());
  EXPECT_TRUE(chart.leftAxisLabels().empty());
}

TEST(ChartLine, ALogarithmicAxisDrawsTheSameLineWhenItsPointsGotTheirLogarithmsLate) {
  // A linear axis keeps no logarithms; one turned logarithmic afterwards draws what a chart that
  // was logarithmic from the start draws, point for point.
  std::vector<QPointF> points;
  for (int t = 10; t <= 2000; ++t) points.emplace_back(1000.0 / t, t % 97 == 0 ? 0.0 : 1e8 * std::exp(t / 90.0));
  ChartWidget fromTheStart, late;
  configureChart(fromTheStart, 1);
  configureChart(late, 1);
  ChartSettings linear = late.settings();
  linear.leftAxisScale = AxisScale::Linear;
  late.setSettings(linear);
  for (ChartWidget* chart : {&fromTheStart, &late}) {
    chart->resize(385, 345);
    chart->addPoints(points);
  }
  EXPECT_TRUE(fromTheStart.series().keepsLogarithms());
  EXPECT_FALSE(late.series().keepsLogarithms());
  late.setSettings(fromTheStart.settings());
  EXPECT_TRUE(late.series().keepsLogarithms());
  EXPECT_EQ(late.linePieces(), fromTheStart.linePieces());
  EXPECT_EQ(late.grab().toImage(), fromTheStart.grab().toImage());
  // The chart of EF has a linear axis: its points carry none.
  ChartWidget ef;
  configureChart(ef, 3);
  ef.addPoints(points);
  EXPECT_FALSE(ef.series().keepsLogarithms());
  EXPECT_TRUE(std::isnan(ef.series()[1].log10y));
}

TEST(ChartPainting, GrabShowsGradientFrameAndLine) {
  ChartWidget chart;
  configureChart(chart, 1);
  chart.resize(385, 345);
  chart.addPoint(1, 1e12);
  chart.addPoint(3, 1e12);  // a flat line at mid-height
  const QImage image = chart.grab().toImage();
  ASSERT_EQ(image.size(), QSize(385, 345));

  // Pale pink at the top edge, white at the bottom.
  EXPECT_EQ(QColor(image.pixel(1, 0)), QColor(255, 202, 216));
  const QColor bottom(image.pixel(1, 344));
  EXPECT_GE(bottom.red(), 250);
  EXPECT_GE(bottom.green(), 250);
  EXPECT_GE(bottom.blue(), 250);

  const QPointF middle = chart.mapToPixels(2, 1e12);
  EXPECT_EQ(QColor(image.pixel(middle.toPoint())), QColor(255, 0, 0));
  // The frame's left side is black.
  const QRect plot = chart.plotRect();
  EXPECT_EQ(QColor(image.pixel(plot.left(), plot.top() + 3)), QColor(0, 0, 0));
}

TEST(ChartZoom, DraggingARectangleZoomsAndADoubleClickReturns) {
  ChartFixture f(3, {0.0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25});
  const AxisRange autoX = f.chart.bottomAxisRange(), autoY = f.chart.leftAxisRange();
  EXPECT_EQ(autoX, (AxisRange{1, 10}));
  EXPECT_EQ(autoY, (AxisRange{0, 2.25}));

  drag(&f.chart, f.chart.mapToPixels(3, 0.5), f.chart.mapToPixels(6, 1.5));
  ASSERT_TRUE(f.chart.isZoomed());
  // The rectangle's corners are whole pixels: the range is what they show, within a pixel.
  const double xPixel = (autoX.upper - autoX.lower) / f.chart.plotRect().width();
  const double yPixel = (autoY.upper - autoY.lower) / f.chart.plotRect().height();
  EXPECT_NEAR(f.chart.bottomAxisRange().lower, 3, xPixel);
  EXPECT_NEAR(f.chart.bottomAxisRange().upper, 6, xPixel);
  EXPECT_NEAR(f.chart.leftAxisRange().lower, 0.5, yPixel);
  EXPECT_NEAR(f.chart.leftAxisRange().upper, 1.5, yPixel);
  // The axis rules apply to the zoomed range: labels within it, the line clipped to the plot.
  for (const AxisLabel& label : f.chart.bottomAxisLabels()) {
    EXPECT_GE(label.value, f.chart.bottomAxisRange().lower);
    EXPECT_LE(label.value, f.chart.bottomAxisRange().upper);
  }
  EXPECT_GE(f.chart.leftAxisLabels().size(), 3u);
  const QRectF plot = QRectF(f.chart.plotRect()).adjusted(-2, -2, 2, 2);
  for (const QPolygonF& piece : f.chart.linePieces()) {
    for (const QPointF& p : piece) EXPECT_TRUE(plot.contains(p));
  }
  // The point (4, 0.75) is drawn where the zoomed axes put it.
  const QPointF at = f.chart.mapToPixels(4, 0.75);
  const QRect r = f.chart.plotRect();
  EXPECT_NEAR(at.x(), r.left() + (4 - f.chart.bottomAxisRange().lower) / (f.chart.bottomAxisRange().upper - f.chart.bottomAxisRange().lower) * r.width(), 1e-6);

  // A click or a tiny drag changes nothing.
  const AxisRange zoomedX = f.chart.bottomAxisRange();
  drag(&f.chart, r.center(), r.center() + QPointF(ChartWidget::kSmallestZoomDrag - 1, 40));
  EXPECT_EQ(f.chart.bottomAxisRange(), zoomedX);

  sendMouse(&f.chart, QEvent::MouseButtonDblClick, r.center(), Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(f.chart.isZoomed());
  EXPECT_EQ(f.chart.bottomAxisRange(), autoX);
  EXPECT_EQ(f.chart.leftAxisRange(), autoY);

  // "全体表示" does the same; it is offered only while zoomed.
  QAction* whole = f.chart.contextMenu()->actions().back();
  EXPECT_FALSE(whole->isEnabled());
  f.chart.setZoom(AxisRange{2, 4}, std::nullopt);
  EXPECT_TRUE(whole->isEnabled());
  EXPECT_EQ(f.chart.leftAxisRange(), autoY);  // the other axis stays automatic
  whole->trigger();
  EXPECT_EQ(f.chart.bottomAxisRange(), autoX);
}

TEST(ChartZoom, LogarithmicAxesKeepTheirLabelsAtPowersOfTen) {
  ChartFixture f(1, {1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16});
  f.chart.setZoom(std::nullopt, AxisRange{2e11, 5e14});
  EXPECT_EQ(f.leftTexts(), (std::vector<std::string>{"1e12", "1e13", "1e14"}));
  EXPECT_DOUBLE_EQ(f.chart.mapToPixels(1, 2e11).y(), f.chart.plotRect().top() + f.chart.plotRect().height());

  // Dragged over less than a decade: widened to one decade about the same centre, so one power
  // of ten stays labelled.
  drag(&f.chart, f.chart.mapToPixels(3, 2e12), f.chart.mapToPixels(5, 4e12));
  const AxisRange y = f.chart.leftAxisRange();
  EXPECT_NEAR(std::log10(y.upper) - std::log10(y.lower), 1.0, 1e-9);
  EXPECT_NEAR(std::sqrt(y.lower * y.upper), std::sqrt(2e12 * 4e12), 0.05 * std::sqrt(2e12 * 4e12));
  EXPECT_EQ(f.leftTexts(), std::vector<std::string>{"1e12"});

  // A log axis cannot be zoomed to a range reaching zero.
  f.chart.setZoom(std::nullopt, AxisRange{0, 1e12});
  EXPECT_FALSE(f.chart.isZoomed());
}

TEST(ChartReadout, NearestPointMatchesASearchOfEveryPointZoomedOrNot) {
  ChartWidget chart;
  configureChart(chart, 2);
  chart.resize(385, 345);
  // A dense, steep series with zeros (on the bottom edge) and a flat part.
  for (int i = 0; i < 50000; ++i) {
    const double t = 10 + 0.02 * i;
    chart.addPoint(1000 / t, t < 40 ? 0.0 : t < 600 ? 1e20 * std::exp(-3000 / t) : 1e18);
  }
  const auto bruteForce = [&](QPointF at) {
    const QRectF plot = QRectF(chart.plotRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    std::optional<std::size_t> best;
    double bestDistance = 1e300;
    for (std::size_t i = 0; i < chart.series().size(); ++i) {
      const QPointF p = chart.mapToPixels(chart.series()[i].x, chart.series()[i].y);
      if (!plot.contains(p)) continue;
      const double d = (p.x() - at.x()) * (p.x() - at.x()) + (p.y() - at.y()) * (p.y() - at.y());
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return std::make_pair(best, bestDistance);
  };
  std::mt19937 random(7);
  for (int zoomed = 0; zoomed < 2; ++zoomed) {
    if (zoomed) chart.setZoom(AxisRange{2, 5}, AxisRange{1e5, 1e12});
    const QRect plot = chart.plotRect();
    std::uniform_real_distribution<double> px(plot.left(), plot.left() + plot.width());
    std::uniform_real_distribution<double> py(plot.top(), plot.top() + plot.height());
    for (int probe = 0; probe < 300; ++probe) {
      const QPointF at(px(random), py(random));
      const auto [expected, distance] = bruteForce(at);
      const std::optional<std::size_t> found = chart.nearestPoint(at);
      ASSERT_EQ(found.has_value(), expected.has_value());
      if (!found) continue;
      const QPointF p = chart.mapToPixels(chart.series()[*found].x, chart.series()[*found].y);
      // Equally near points may differ; the distance may not.
      EXPECT_DOUBLE_EQ((p.x() - at.x()) * (p.x() - at.x()) + (p.y() - at.y()) * (p.y() - at.y()), distance);
    }
  }
}

}  // namespace
}  // namespace npc
