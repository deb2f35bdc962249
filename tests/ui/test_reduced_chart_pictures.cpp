// A long batch run's pictures are drawn from the points its reducer keeps: they must look as the
// chart of every point looks.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "session/chart_point_reducer.h"
#include "ui/chart_widget.h"

namespace npc {
namespace {

TEST(ReducedChartPictures, LookAsTheChartOfEveryPoint) {
  // 1.5 million points of a sweep: x = 1000/T falling, y wavering over three decades.
  constexpr std::size_t kCount = 1'500'000;
  ChartWidget full, reduced;
  configureChart(full, 1);
  configureChart(reduced, 1);
  full.resize(385, 345);
  reduced.resize(385, 345);
  ChartPointReducer reducer;
  for (std::size_t i = 0; i < kCount; ++i) {
    const double T = 10 + 990.0 * static_cast<double>(i) / kCount;
    const double y = 1e12 * std::exp(-300 / T) * (2 + std::sin(static_cast<double>(i) * 0.001));
    full.addPoint(1000 / T, y);
    reducer.add(1000 / T, y);
  }
  const std::vector<double> kept = reducer.points();
  ASSERT_LT(kept.size() / 2, kCount);
  for (std::size_t i = 0; i < kept.size(); i += 2) reduced.addPoint(kept[i], kept[i + 1]);

  const QImage a = full.picture(), b = reduced.picture();
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  EXPECT_LE(differing, a.width() * a.height() / 4000) << differing << " pixels differ";
}

}  // namespace
}  // namespace npc
