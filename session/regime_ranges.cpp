/*
 * Condenses a sweep's regimes and degenerate flags into runs of equal value, then turns the runs
 * into ranges of x that meet at shared borders. The two lists of runs grow independently from the
 * same calls to add. regimeBorders takes the finished ranges in sweep order and labels each
 * meeting point with its temperature.
 */
#include "session/regime_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numbers/translation.h"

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
    // x falls as temperature rises, so a warming sweep yields start above end; sorting them keeps
    // from as the smaller x.
    visit(std::min(start, end), std::max(start, end), run.value);
  }
}

void RegimeRanges::add(double x, Regime regime, bool degenerate) {
  // A NaN stored in a run would turn the midpoints on both sides of it into NaN.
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
  // Non-degenerate runs are stored too, since their end points set where the degenerate ranges
  // stop.
  visitRanges(degenerateRuns_, [&](double from, double to, bool degenerate) {
    if (degenerate) ranges.push_back({from, to});
  });
  return ranges;
}

std::vector<RegimeBorder> regimeBorders(const std::vector<RegimeRange>& ranges) {
  std::vector<RegimeBorder> borders;
  for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
    // Neighbouring ranges meet: the one published first ends where the next begins, whichever
    // way the sweep ran.
    const RegimeRange& a = ranges[i];
    const RegimeRange& b = ranges[i + 1];
    // Exact comparison works because both ranges got this border from the same midpoint sum. With
    // a = 10 to 12 and b = 5 to 10, a.from equals b.to and x is 10.
    const double x = a.from == b.to ? a.from : a.to;
    borders.push_back({x, borderTemperatureText(x)});
  }
  return borders;
}

std::string borderTemperatureText(double x) {
  const double T = 1000 / x;
  // Rejects x of zero, negative or NaN before the logarithm below.
  if (!std::isfinite(T) || !(T > 0)) return "";
  // Two significant digits below 100 K, three above; never an exponent.
  const int digits = T < 100 ? 2 : 3;
  const int magnitude = static_cast<int>(std::floor(std::log10(T)));
  // The place value of the last digit kept: 1234 K has magnitude 3 and three digits, so unit is 10
  // and the result 1230; 9.52 K has unit 0.1 and gives 9.5.
  const double unit = std::pow(10.0, magnitude - digits + 1);
  const double rounded = std::round(T / unit) * unit;
  // Rounding may carry into the next decade (99.7 -> 100): the decimals follow the rounded value.
  const int roundedMagnitude = static_cast<int>(std::floor(std::log10(rounded)));
  const int decimals = std::max(0, digits - 1 - roundedMagnitude);
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
  return substitute(translate("RegimeRanges", "≈ %1 K"), {text});
}

std::string regimeShortName(Regime regime) {
  switch (regime) {
    case Regime::FreezeOut: return translate("RegimeRanges", "凍結");
    case Regime::Intrinsic: return translate("RegimeRanges", "真性");
    case Regime::Extrinsic: break;
  }
  return translate("RegimeRanges", "外因");
}

}  // namespace npc
