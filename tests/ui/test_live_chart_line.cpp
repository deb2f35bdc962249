// The charts while a sweep fills them: the line drawn from block summaries of the points gives
// the picture of the line through every point, and once the sweep has ended it is that line,
// vertex for vertex. The
// series' room made ahead and its record of where points went, which the summaries follow.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ui/chart_widget.h"

namespace npc {
namespace {

int differingPixels(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  return differing;
}

struct LiveLineCase {
  std::string name;
  int chartNumber;  // 1: logarithmic axis, 3: linear
  std::size_t count;
  bool falling;  // x falls as points come (a sweep upwards in T): each point goes in front
  std::function<double(std::size_t)> y;
};

class LiveChartLine : public ::testing::TestWithParam<LiveLineCase> {};

TEST_P(LiveChartLine, LooksAsTheLineThroughEveryPointAndIsThatLineOnceTheSweepEnds) {
  const LiveLineCase& c = GetParam();
  ChartWidget live, full;
  for (ChartWidget* chart : {&live, &full}) {
    configureChart(*chart, c.chartNumber);
    chart->resize(385, 345);
  }
  live.setLiveLine(true);
  live.reservePointsInFront(c.falling ? c.count : 0);
  std::vector<QPointF> slice;
  for (std::size_t i = 0; i < c.count; ++i) {
    const double T = 10 + 990.0 * static_cast<double>(c.falling ? i : c.count - 1 - i) / static_cast<double>(c.count);
    slice.emplace_back(1000 / T, c.y(i));
    full.addPoint(1000 / T, c.y(i));
    if (slice.size() == 100'000 || i + 1 == c.count) {
      live.addPoints(slice);
      slice.clear();
      (void)live.linePieces();  // drawn as a sweep draws it, slice after slice
    }
  }
  ASSERT_EQ(live.series().size(), c.count);
  EXPECT_EQ(differingPixels(live.picture(), full.picture()), 0);

  live.setLiveLine(false);
  EXPECT_EQ(live.linePieces(), full.linePieces());
}

double wavering(std::size_t i) {
  const double T = 10 + 990.0 * static_cast<double>(i) / 1.2e6;
  return 1e12 * std::exp(-300 / T) * (2 + std::sin(static_cast<double>(i) * 0.001));
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, LiveChartLine,
    ::testing::Values(
        LiveLineCase{"WaveringDecadesOnALogarithmicAxis", 1, 1'200'000, true, wavering},
        LiveLineCase{"PointsAddedBehind", 1, 1'200'000, false, wavering},
        LiveLineCase{"NoisyLevelOnALinearAxis", 3, 1'200'000, true,
                     [](std::size_t i) { return 0.5 + 0.3 * std::sin(i * 1e-5) + ((i * 7919) % 97) * 1e-4; }},
        // Zeros and NaNs have no place on a logarithmic axis: their blocks are drawn point by point.
        LiveLineCase{"ZerosAndNaNsAmongThePoints", 1, 600'000, true,
                     [](std::size_t i) {
                       if (i % 50'000 < 3) return 0.0;
                       if (i % 70'001 == 5) return std::numeric_limits<double>::quiet_NaN();
                       return wavering(i);
                     }}),
    [](const ::testing::TestParamInfo<LiveLineCase>& info) { return info.param.name; });

TEST(LiveChartLine, APointAddedBetweenOthersDrawsThroughEveryPoint) {
  ChartWidget live, full;
  for (ChartWidget* chart : {&live, &full}) chart->resize(385, 345);
  live.setLiveLine(true);
  for (ChartWidget* chart : {&live, &full}) {
    for (int i = 0; i < 400'000; ++i) chart->addPoint(100 - i * 1e-4, 1e10 + (i % 1000) * 1e9);
    chart->addPoint(70, 1e20);  // between the others
  }
  (void)live.linePieces();
  EXPECT_EQ(live.linePieces(), full.linePieces());
}

TEST(ChartSeries, RoomMadeInFrontKeepsThePointsAndWhereEachPointWentIsCounted) {
  ChartSeries series;
  series.add(2, 20);  // the first point counts as in front
  series.add(3, 30);  // behind
  series.add(1, 10);  // in front
  series.add(2.5, 25);  // between
  series.reserveInFront(1000);
  EXPECT_GE(series.storageBytes(), 1004 * sizeof(ChartSeries::Point));
  const std::size_t bytes = series.storageBytes();
  for (int i = 0; i < 1000; ++i) series.add(-i, i);
  EXPECT_EQ(series.storageBytes(), bytes);  // nothing moved again
  ASSERT_EQ(series.size(), 1004u);
  EXPECT_EQ(series[1000].x, 1);
  EXPECT_EQ(series[1002].x, 2.5);
  EXPECT_EQ(series[1003].y, 30);
  EXPECT_EQ(series.addedInFront(), 1002u);
  EXPECT_EQ(series.addedBehind(), 1u);
  EXPECT_EQ(series.addedBetween(), 1u);

  const std::uint64_t clears = series.clearCount();
  series.clear();
  EXPECT_EQ(series.clearCount(), clears + 1);
  EXPECT_EQ(series.addedInFront() + series.addedBehind() + series.addedBetween(), 0u);
}

}  // namespace
}  // namespace npc
