#include "session/regime_ranges.h"

#include <algorithm>
#include <cmath>

namespace npc {

template <class Value>
void RegimeRanges::extend(std::vector<Run<Value>>& runs, double x, Value value) {
  if (runs.empty() || runs.back().value != value) {
    runs.push_back({x, x, value});
  } else {
    runs.back().last = x;
  }
}

template <class Value, class Visit>
void RegimeRanges::visitRanges(const std::vector<Run<Value>>& runs, Visit&& visit) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run<Value>& run = runs[i];
    // The border between two runs lies halfway between their neighbouring temperatures.
    const double start = i == 0 ? run.first : (runs[i - 1].last + run.first) / 2;
    const double end = i + 1 == runs.size() ? run.last : (run.last + runs[i + 1].first) / 2;
    visit(std::min(start, end), std::max(start, end), run.value);
  }
}

void RegimeRanges::add(double x, Regime regime, bool degenerate) {
  if (std::isnan(x)) return;
  extend(runs_, x, regime);
  extend(degenerateRuns_, x, degenerate);
}

std::vector<RegimeRange> RegimeRanges::ranges() const {
  std::vector<RegimeRange> ranges;
  ranges.reserve(runs_.size());
  visitRanges(runs_, [&](double from, double to, Regime regime) { ranges.push_back({from, to, regime}); });
  return ranges;
}

std::vector<DegenerateRange> RegimeRanges::degenerateRanges() const {
  std::vector<DegenerateRange> ranges;
  visitRanges(degenerateRuns_, [&](double from, double to, bool degenerate) {
    if (degenerate) ranges.push_back({from, to});
  });
  return ranges;
}

}  // namespace npc
