#pragma once
// The temperature ranges of the regimes, for shading: the runs of consecutive temperatures of
// one regime, as a sweep publishes them, each reaching halfway to the neighbouring temperatures
// of the next regime, so that the shaded ranges meet without a gap or an overlap. The same for
// the degenerate temperatures (TeachingPoint::degenerate), hatched over the regimes.
#include <string>
#include <vector>

#include "engine/teaching_quantities.h"

namespace npc {

struct RegimeRange {
  double from = 0;  // the smaller x (1000/T)
  double to = 0;    // the larger x
  Regime regime = Regime::Extrinsic;
  bool operator==(const RegimeRange&) const = default;
};

// A range of x where Boltzmann statistics do not hold.
struct DegenerateRange {
  double from = 0;  // the smaller x (1000/T)
  double to = 0;    // the larger x
  bool operator==(const DegenerateRange&) const = default;
};

// The border between two neighbouring ranges of a run's RegimeRanges (given in the order the run
// published them): the x (1000/T) halfway between their neighbouring temperatures, and that
// temperature as a chart prints it at the border.
struct RegimeBorder {
  double x = 0;
  std::string text;  // "≈ 81 K"
};
std::vector<RegimeBorder> regimeBorders(const std::vector<RegimeRange>& ranges);
// T = 1000/x in kelvin, rounded to what a reader of a chart needs: two significant digits below
// 100 K, three above ("≈ 9.5 K", "≈ 81 K", "≈ 645 K", "≈ 1230 K").
std::string borderTemperatureText(double x);

// A regime's short name, for a range too narrow for the full one ("凍結", "外因", "真性").
std::string regimeShortName(Regime regime);

class RegimeRanges {
 public:
  // A published temperature at x = 1000/T, in the sweep's order; a NaN x is left out.
  void add(double x, Regime regime, bool degenerate = false);
  void add(double x, const TeachingPoint& point) { add(x, point.regime, point.degenerate); }
  void clear() {
    runs_.clear();
    degenerateRuns_.clear();
  }
  bool empty() const { return runs_.empty(); }
  std::vector<RegimeRange> ranges() const;
  // The runs of degenerate temperatures only, each reaching halfway to its neighbours.
  std::vector<DegenerateRange> degenerateRanges() const;

 private:
  template <class Value>
  struct Run {
    double first, last;
    Value value;
  };
  // Extends the last run by x or starts a new one with the value.
  template <class Value>
  static void extend(std::vector<Run<Value>>& runs, double x, Value value);
  // Each run's borders, halfway to its neighbours' temperatures; f(from, to, value) for each.
  template <class Value, class Visit>
  static void visitRanges(const std::vector<Run<Value>>& runs, Visit&& visit);

  std::vector<Run<Regime>> runs_;
  std::vector<Run<bool>> degenerateRuns_;
};

}  // namespace npc
