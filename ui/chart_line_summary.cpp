/*
 * Extends the block summaries of a growing line without rereading points already summarised.
 * follow comes first: it sets front_ and back_, on which pointAt and the count of complete blocks
 * rest, or reports that the positions no longer hold. summariseNewBlocks then fills the levels in
 * rising order, the smallest from points, the others from the level below.
 */
#include "ui/chart_line_summary.h"

#include <cmath>

namespace npc {

bool ChartLineSummary::follow(const ChartSeries& series) {
  // An empty levels_ is the first call, before any level has its size; a changed clear count means
  // the kept blocks describe points that are gone.
  if (series.clearCount() != clearCount_ || levels_.empty()) {
    clearCount_ = series.clearCount();
    front_ = back_ = 0;
    levels_.assign(kLevels, Level{});
    std::int64_t size = kSmallestBlock;
    for (Level& level : levels_) {
      level.points = size;
      size *= kBlocksPerBlock;
    }
  }
  if (series.addedBetween() > 0) return false;  // the positions no longer hold
  front_ = static_cast<std::int64_t>(series.addedInFront());
  back_ = static_cast<std::int64_t>(series.addedBehind());
  return true;
}

ChartLineSummary::Block ChartLineSummary::summarisePoints(const ChartSeries& series, std::int64_t first) const {
  Block block;
  block.first = block.lowest = block.highest = pointAt(series, first);
  block.last = pointAt(series, first + kSmallestBlock - 1);
  block.lowestAt = block.highestAt = first;
  block.finite = block.positive = true;
  for (std::int64_t position = first; position < first + kSmallestBlock; ++position) {
    const ChartSeries::Point& p = pointAt(series, position);
    block.finite = block.finite && std::isfinite(p.x) && std::isfinite(p.y);
    block.positive = block.positive && p.y > 0;
    // Strict comparisons keep the first of equal values. A NaN at the block's start stays lowest
    // and highest, but finite is then false and forEachLinePoint takes the block apart.
    if (p.y < block.lowest.y) {
      block.lowest = p;
      block.lowestAt = position;
    }
    if (p.y > block.highest.y) {
      block.highest = p;
      block.highestAt = position;
    }
  }
  return block;
}

ChartLineSummary::Block ChartLineSummary::summariseBlocks(const Level& below, std::int64_t firstIndex) const {
  Block result = below.at(firstIndex);
  for (std::int64_t index = firstIndex + 1; index < firstIndex + kBlocksPerBlock; ++index) {
    const Block& block = below.at(index);
    result.finite = result.finite && block.finite;
    result.positive = result.positive && block.positive;
    if (block.lowest.y < result.lowest.y) {
      result.lowest = block.lowest;
      result.lowestAt = block.lowestAt;
    }
    if (block.highest.y > result.highest.y) {
      result.highest = block.highest;
      result.highestAt = block.highestAt;
    }
    result.last = block.last;
  }
  return result;
}

void ChartLineSummary::summariseNewBlocks(const ChartSeries& series, int levels) {
  // Complete blocks only: in front, those from the origin down to -front_; behind, those up to
  // back_. Each level from the one below.
  for (int index = 0; index < levels; ++index) {
    Level& level = levels_[static_cast<std::size_t>(index)];
    // The division drops an unfinished block: with front_ at 130 and 64 points a block, two are
    // complete and positions -130 and -129 wait.
    const auto complete = [&](std::int64_t points) { return static_cast<std::size_t>(points / level.points); };
    const auto summarise = [&](std::int64_t blockIndex) {
      return index == 0 ? summarisePoints(series, blockIndex * level.points)
                        : summariseBlocks(levels_[static_cast<std::size_t>(index - 1)], blockIndex * kBlocksPerBlock);
    };
    while (level.before.size() < complete(front_)) {
      // The first block in front has index -1: at level 0 it covers positions -64 to -1, and at()
      // finds it in before[0].
      level.before.push_back(summarise(-static_cast<std::int64_t>(level.before.size()) - 1));
    }
    while (level.after.size() < complete(back_)) {
      level.after.push_back(summarise(static_cast<std::int64_t>(level.after.size())));
    }
  }
}

}  // namespace npc
