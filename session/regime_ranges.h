#pragma once
// The temperature ranges of the regimes, for shading: the runs of consecutive temperatures of
// one regime, as a sweep publishes them, each reaching halfway to the neighbouring temperatures
// of the next regime, so that the shaded ranges meet without a gap or an overlap.
#include <vector>

#include "engine/teaching_quantities.h"

namespace npc {

struct RegimeRange {
  double from = 0;  // the smaller x (1000/T)
  double to = 0;    // the larger x
  Regime regime = Regime::Extrinsic;
  bool operator==(const RegimeRange&) const = default;
};

class RegimeRanges {
 public:
  // A published temperature at x = 1000/T, in the sweep's order; a NaN x is left out.
  void add(double x, Regime regime);
  void clear() { runs_.clear(); }
  bool empty() const { return runs_.empty(); }
  std::vector<RegimeRange> ranges() const;

 private:
  struct Run {
    double first, last;
    Regime regime;
  };
  std::vector<Run> runs_;
};

}  // namespace npc
