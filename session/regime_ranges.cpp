#include "session/regime_ranges.h"

#include <cmath>
#include <utility>

namespace npc {

void RegimeRanges::add(double x, Regime regime) {
  if (std::isnan(x)) return;
  if (runs_.empty() || runs_.back().regime != regime) {
    runs_.push_back({x, x, regime});
  } else {
    runs_.back().last = x;
  }
}

std::vector<RegimeRange> RegimeRanges::ranges() const {
  std::vector<RegimeRange> ranges;
  ranges.reserve(runs_.size());
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const Run& run = runs_[i];
    // The border between two regimes lies halfway between their neighbouring temperatures.
    const double start = i == 0 ? run.first : (runs_[i - 1].last + run.first) / 2;
    const double end = i + 1 == runs_.size() ? run.last : (run.last + runs_[i + 1].first) / 2;
    ranges.push_back({std::min(start, end), std::max(start, end), run.regime});
  }
  return ranges;
}

}  // namespace npc
