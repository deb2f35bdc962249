/*
 * Groups the rows flagged not neutral into runs as a sweep streams past; the queries read those
 * runs alone. The header's add filters the calls, so addRow sees just flagged rows and the neutral
 * row that closes a run. Rows must arrive in ascending order, because contains uses a binary
 * search.
 */
#include "session/not_neutral_rows.h"

#include <algorithm>

namespace npc {

void NotNeutralRows::addRow(std::int64_t row, double x, bool notNeutral, const std::string& temperatureText) {
  if (!notNeutral) {
    // The first neutral row after a run: the run's border lies halfway to it.
    runs_.back().after = x;
    open_ = false;
    return;
  }
  if (open_) {
    runs_.back().lastRow = row;
    runs_.back().lastX = x;
  } else {
    // add stores previousX_ after this call, so it still holds the preceding row's x, or NaN at
    // the start.
    runs_.push_back({row, row, x, x, previousX_, NAN});
    open_ = true;
  }
  if (count_ == 0) firstTemperature_ = temperatureText;
  lastTemperature_ = temperatureText;
  ++count_;
}

bool NotNeutralRows::contains(std::int64_t row) const {
  // The runs are in the order of their rows.
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), row,
                                      [](std::int64_t r, const Run& run) { return r < run.firstRow; });
  return after != runs_.begin() && row <= std::prev(after)->lastRow;
}

std::vector<NotNeutralRange> NotNeutralRows::ranges() const {
  std::vector<NotNeutralRange> ranges;
  ranges.reserve(runs_.size());
  for (const Run& run : runs_) {
    const double start = std::isnan(run.before) ? run.firstX : (run.before + run.firstX) / 2;
    const double end = std::isnan(run.after) ? run.lastX : (run.lastX + run.after) / 2;
    ranges.push_back({std::min(start, end), std::max(start, end)});
  }
  return ranges;
}

}  // namespace npc
