// The points a batch run keeps for its pictures: all of them up to a bound, then groups that keep
// each stretch's first, lowest, highest and last point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "session/chart_point_reducer.h"

namespace npc {
namespace {

// A sweep's points: x = 1000/T falling as T rises, y wavering so that every stretch has its own
// lowest and highest point.
std::pair<double, double> pointOf(std::size_t i, std::size_t count) {
  const double T = 10 + 990.0 * static_cast<double>(i) / static_cast<double>(count);
  return {1000 / T, std::exp(-100 / T) * (2 + std::sin(static_cast<double>(i) * 0.37))};
}

TEST(ChartPointReducer, KeepsEveryPointUpToItsBound) {
  ChartPointReducer reducer;
  const std::size_t count = ChartPointReducer::kExactPoints;
  for (std::size_t i = 0; i < count; ++i) reducer.add(pointOf(i, count).first, pointOf(i, count).second);
  const std::vector<double> kept = reducer.points();
  ASSERT_EQ(kept.size(), 2 * count);
  EXPECT_EQ(kept[2 * 12345], pointOf(12345, count).first);
  EXPECT_EQ(kept[2 * 12345 + 1], pointOf(12345, count).second);
  reducer.clear();
  EXPECT_TRUE(reducer.points().empty());
}

TEST(ChartPointReducer, BeyondItsBoundKeepsTheEndsTheExtremesAndTheOrderInBoundedMemory) {
  for (const std::size_t count : {ChartPointReducer::kExactPoints + 1, std::size_t{5'000'001}}) {
    SCOPED_TRACE(count);
    ChartPointReducer reducer;
    double lowest = HUGE_VAL, highest = -HUGE_VAL;
    for (std::size_t i = 0; i < count; ++i) {
      const auto [x, y] = pointOf(i, count);
      reducer.add(x, y);
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
    EXPECT_EQ(reducer.received(), count);
    const std::vector<double> kept = reducer.points();
    ASSERT_GE(kept.size(), 8u);
    EXPECT_LE(kept.size() / 2, 4 * ChartPointReducer::kMaxGroups);
    EXPECT_EQ(kept[0], pointOf(0, count).first);
    EXPECT_EQ(kept[kept.size() - 2], pointOf(count - 1, count).first);
    EXPECT_EQ(kept.back(), pointOf(count - 1, count).second);
    double keptLowest = HUGE_VAL, keptHighest = -HUGE_VAL;
    for (std::size_t i = 0; i < kept.size(); i += 2) {
      if (i > 0) {
        ASSERT_LT(kept[i], kept[i - 2]) << "out of order at " << i / 2;  // x falls, as it came
      }
      keptLowest = std::min(keptLowest, kept[i + 1]);
      keptHighest = std::max(keptHighest, kept[i + 1]);
    }
    EXPECT_EQ(keptLowest, lowest);
    EXPECT_EQ(keptHighest, highest);
  }
}

}  // namespace
}  // namespace npc
