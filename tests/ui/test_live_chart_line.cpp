// The charts while the window's sweep feed fills them: the line drawn from block summaries of the
// points gives the picture of the line through every point, and once the sweep has ended it is
// that line, vertex for vertex. The feed's points reach their charts at the steps of the sweep.
// The series' room made ahead and its record of where points went, which the summaries follow.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ui/chart_widget.h"
#include "thread_limit.h"
#include "ui/sweep_feed.h"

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
  ChartWidget live, holes, level, full;
  for (ChartWidget* chart : {&live, &full}) {
    configureChart(*chart, c.chartNumber);
    chart->resize(385, 345);
  }
  // Fed as the window feeds a sweep: slices of points taken on the charts' own threads between
  // the progress steps, the line drawn from its summaries meanwhile.
  SweepFeed feed({&live, &holes, &level}, nullptr, nullptr);
  feed.sweepStarted(c.falling ? c.count : 0);
  for (std::size_t i = 0; i < c.count; ++i) {
    const double T = 10 + 990.0 * static_cast<double>(c.falling ? i : c.count - 1 - i) / static_cast<double>(c.count);
    feed.addPoint(1, 1000 / T, c.y(i));
    full.addPoint(1000 / T, c.y(i));
    if ((i + 1) % 100'000 == 0) {
      feed.pausingForEvents();
      (void)live.linePieces();  // drawn as a sweep draws it, slice after slice
      feed.resumingAfterEvents();
    }
  }
  feed.showEveryPoint();
  ASSERT_TRUE(live.liveLine());
  ASSERT_EQ(live.series().size(), c.count);
  EXPECT_EQ(differingPixels(live.picture(), full.picture()), 0);

  feed.sweepEnded();
  EXPECT_FALSE(live.liveLine());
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
  ChartWidget live, holes, level, full;
  for (ChartWidget* chart : {&live, &full}) chart->resize(385, 345);
  SweepFeed feed({&live, &holes, &level}, nullptr, nullptr);
  feed.sweepStarted(0);
  for (int i = 0; i < 400'000; ++i) {
    feed.addPoint(1, 100 - i * 1e-4, 1e10 + (i % 1000) * 1e9);
    full.addPoint(100 - i * 1e-4, 1e10 + (i % 1000) * 1e9);
  }
  feed.addPoint(1, 70, 1e20);  // between the others
  full.addPoint(70, 1e20);
  feed.showEveryPoint();
  (void)live.linePieces();
  EXPECT_EQ(live.linePieces(), full.linePieces());
}

// Outside a sweep a point goes straight into its chart; during one the points wait for a
// progress step or a message box, a cleared series drops those collected, and the end of the
// sweep leaves every point in its chart, each chart with its own.
TEST(SweepFeed, PointsReachTheirChartsAtTheStepsOfTheSweep) {
  ChartWidget electrons, holes, level;
  SweepFeed feed({&electrons, &holes, &level}, nullptr, nullptr);
  feed.addPoint(2, 5, 50);
  EXPECT_EQ(holes.series().size(), 1u);

  feed.sweepStarted(1000);
  EXPECT_TRUE(feed.sweepRunning());
  for (int chart = 1; chart <= 3; ++chart) feed.addPoint(chart, 4, 40);
  EXPECT_EQ(electrons.series().size(), 0u);
  feed.pausingForEvents();  // the first step shows the first slice
  EXPECT_EQ(electrons.series().size(), 1u);
  feed.resumingAfterEvents();
  for (int chart = 1; chart <= 3; ++chart) feed.addPoint(chart, 3, 30);
  feed.resumingAfterEvents();  // a slice on its way on the charts' threads
  feed.addPoint(1, 2, 20);
  feed.showEveryPoint();
  EXPECT_EQ(electrons.series().size(), 3u);
  EXPECT_EQ(holes.series().size(), 3u);
  feed.addPoint(3, 1, 10);
  feed.clearSeries(3);
  feed.addPoint(3, 0.5, 5);
  feed.sweepEnded();
  EXPECT_FALSE(feed.sweepRunning());
  EXPECT_EQ(electrons.series().size(), 3u);
  EXPECT_EQ(holes.series().size(), 3u);
  ASSERT_EQ(level.series().size(), 1u);
  EXPECT_EQ(level.series()[0].y, 5);
  EXPECT_EQ(electrons.series()[0].x, 2);  // each in front of the earlier ones
  EXPECT_EQ(holes.series()[2].y, 50);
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

// Where the system gives no thread, each chart takes its slice on the window's thread.
TEST(SweepFeed, ChartsTakeTheirPointsWithoutThreadsOfTheirOwn) {
  ChartWidget electrons, holes, level;
  const std::optional<int> status = exitStatusWithoutThreads([&] {
    SweepFeed feed({&electrons, &holes, &level}, nullptr, nullptr);
    feed.sweepStarted(1000);
    for (int i = 0; i < 1000; ++i) {
      for (int chart = 1; chart <= 3; ++chart) feed.addPoint(chart, 1000.0 - i, i);
      if (i % 100 == 99) {
        feed.pausingForEvents();
        feed.resumingAfterEvents();
      }
    }
    feed.sweepEnded();
    const bool all = electrons.series().size() == 1000 && holes.series().size() == 1000 && level.series().size() == 1000;
    return all && electrons.series()[0].y == 999 ? 0 : 1;
  });
  if (!status) GTEST_SKIP() << "no child process with a limit of no threads";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace npc
