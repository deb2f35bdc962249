#pragma once
// Block summaries of one chart series, so that a line of millions of points can be drawn while
// points keep arriving at a cost that does not grow with them.
//
// A chart draws each pixel column by the first, lowest, highest and last point that falls in it.
// Where many consecutive points fall in one column, the first, lowest, highest and last point of
// each run of them within the column give that column's four points. So the series is cut into
// blocks of consecutive points, each kept by those four points, and the line is drawn through
// them instead of every point wherever a block lies within one column (blocks across a column's
// edge are taken apart). The picture is the same but where two values of one block map to the
// same pixel row: the order of the lowest and highest point may then differ. Blocks come in
// sizes of 64, 256, 1024, ... points, each made of four of the size below; a picture uses the
// largest size of which a column holds at least two, so it visits a few dozen points a column
// however long the series.
//
// A sweep adds each point in front of all others (or behind): the summary follows a series that
// grows at its ends only, summarising each block once, when it is complete and first drawn.
// Points are counted from a fixed origin (negative in front of it), so the blocks stay put as the
// series grows at its front. A series that got a point anywhere else is drawn through every
// point, and so is a block holding a point that does not map to the line in the order of its
// value (a NaN or an infinity, or y <= 0 on a logarithmic axis).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/chart_series.h"

namespace npc {

class ChartLineSummary {
 public:
  static constexpr std::int64_t kSmallestBlock = 64;
  static constexpr std::int64_t kBlocksPerBlock = 4;
  static constexpr int kLevels = 8;  // blocks of 64 up to 64 x 4^7 = 1,048,576 points
  // A size of block is used once a pixel column holds this many of them on average.
  static constexpr std::int64_t kBlocksPerColumn = 2;

  // Calls take(const ChartSeries::Point&) for the points that draw the series' line in a plot of
  // `columns` pixel columns, in series order: every point, or, where a column holds many points
  // and the series has grown at its ends only, the points the blocks lying within one column
  // (columnOf(const ChartSeries::Point&) gives a point's) are kept by. On a logarithmic axis
  // only positive values keep their order when mapped.
  template <class ColumnOf, class Take>
  void forEachLinePoint(const ChartSeries& series, int columns, bool logarithmic, ColumnOf&& columnOf, Take&& take);

 private:
  struct Block {
    ChartSeries::Point first, lowest, highest, last;  // lowest, highest: the first such point
    std::int64_t lowestAt = 0, highestAt = 0;          // their positions
    bool finite = false;    // every x and y is a finite number
    bool positive = false;  // and every y above zero
  };
  // The blocks of one size: those at positions below the origin and those above, each list in
  // order away from the origin.
  struct Level {
    std::int64_t points = 0;  // points in one block of the level
    std::vector<Block> before, after;
    const Block& at(std::int64_t index) const {
      return index < 0 ? before[static_cast<std::size_t>(-index - 1)] : after[static_cast<std::size_t>(index)];
    }
  };

  // Follows the series; false when it grew other than at its ends (then every point is drawn).
  bool follow(const ChartSeries& series);
  void summariseNewBlocks(const ChartSeries& series, int levels);
  Block summarisePoints(const ChartSeries& series, std::int64_t first) const;
  Block summariseBlocks(const Level& below, std::int64_t firstIndex) const;
  const ChartSeries::Point& pointAt(const ChartSeries& series, std::int64_t position) const {
    return series[static_cast<std::size_t>(position + front_)];
  }

  std::uint64_t clearCount_ = ~std::uint64_t{0};
  std::int64_t front_ = 0;  // points added in front of the origin: positions -front_ .. -1
  std::int64_t back_ = 0;   // points added behind: positions 0 .. back_ - 1
  std::vector<Level> levels_;
};

template <class ColumnOf, class Take>
void ChartLineSummary::forEachLinePoint(const ChartSeries& series, int columns, bool logarithmic, ColumnOf&& columnOf,
                                        Take&& take) {
  const std::int64_t perColumn = static_cast<std::int64_t>(series.size()) / std::max(columns, 1);
  // The levels whose blocks a column holds at least kBlocksPerColumn of.
  int levels = 0;
  for (std::int64_t size = kSmallestBlock; levels < kLevels && perColumn >= kBlocksPerColumn * size;
       size *= kBlocksPerBlock) {
    ++levels;
  }
  if (levels == 0 || !follow(series)) {
    for (const ChartSeries::Point& p : series) take(p);
    return;
  }
  summariseNewBlocks(series, levels);
  // A block whose first and last point fall in one pixel column (x rises along the series) has
  // all its points there, and stands for them by its four; any other block is taken apart into
  // the four below it, down to single points.
  const auto takeBlock = [&](const auto& self, int level, std::int64_t index) -> void {
    const Level& l = levels_[static_cast<std::size_t>(level)];
    const Block& block = l.at(index);
    const std::int64_t first = index * l.points, last = first + l.points - 1;
    if (block.finite && (!logarithmic || block.positive) && columnOf(block.first) == columnOf(block.last)) {
      // The first, the lowest and highest in their order, the last; each once.
      const bool lowestFirst = block.lowestAt <= block.highestAt;
      const std::int64_t aAt = lowestFirst ? block.lowestAt : block.highestAt;
      const std::int64_t bAt = lowestFirst ? block.highestAt : block.lowestAt;
      take(block.first);
      if (aAt != first) take(lowestFirst ? block.lowest : block.highest);
      if (bAt != aAt && bAt != first) take(lowestFirst ? block.highest : block.lowest);
      if (last != bAt && last != aAt) take(block.last);
    } else if (level == 0) {
      for (std::int64_t p = first; p <= last; ++p) take(pointAt(series, p));
    } else {
      for (std::int64_t i = 0; i < kBlocksPerBlock; ++i) self(self, level - 1, index * kBlocksPerBlock + i);
    }
  };
  std::int64_t position = -front_;
  while (position < back_) {
    // The largest complete block that starts here, or the single point.
    int level = levels - 1;
    while (level >= 0) {
      const std::int64_t size = levels_[static_cast<std::size_t>(level)].points;
      if (position % size == 0 && position + size <= back_) break;
      --level;
    }
    if (level < 0) {
      take(pointAt(series, position));
      ++position;
      continue;
    }
    const std::int64_t size = levels_[static_cast<std::size_t>(level)].points;
    takeBlock(takeBlock, level, position / size);
    position += size;
  }
}

}  // namespace npc
