#pragma once
// The held comparison sets: "現在の結果を保持" keeps the current curves of every chart, named by
// what they were computed with, so that the next runs are drawn over them; "保持した結果を消去"
// removes them. A set keeps each curve reduced to what a chart's width can show, so eight sets
// of a long run cost little memory. Run and Clear leave the held sets alone.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "session/chart_point_reducer.h"

namespace npc {

// The curves of the charts, in the order a set keeps them.
enum HeldCurve : std::size_t {
  HeldElectrons,         // n [cm^-3], the n chart
  HeldHoles,             // p [cm^-3], the p chart
  HeldFermiLevel,        // EF [eV], the Fermi-level chart
  HeldDonorsIonised,     // ND+/ND, the ionisation chart
  HeldAcceptorsIonised,  // NA-/NA, the ionisation chart
  kHeldCurveCount
};

struct HeldSet {
  std::string label;
  // x, y pairs in the order the run published them (x = 1000/T).
  std::array<std::vector<double>, kHeldCurveCount> curves;
};

inline constexpr std::size_t kMaxHeldSets = 8;

// What a held set is named by: the material and the statistics when they are not the default,
// then ND [cm^-3], ΔED [meV], NA and ΔEA as the run read them, in the units of the input panel and
// short enough for a legend ("Ge・FD統計 ND=1E16 ΔED=39 NA=1E10 ΔEA=45").
std::string heldSetLabel(const ModelChoices& choices, const SweepParameters& sweep);

// The texts of the two refusals of 現在の結果を保持.
std::string heldSetsFullText();
std::string nothingToHoldText();

// The current run's curves as they are published, each reduced as a held set keeps it.
class CurrentCurves {
 public:
  // Points a curve keeps as they came before it keeps groups; a chart is a few hundred pixels
  // wide, and each of its columns shows at most four points.
  static constexpr std::size_t kExactPoints = 8192;
  static constexpr std::size_t kMaxGroups = 2048;

  CurrentCurves();
  void add(HeldCurve curve, double x, double y) { curves_[curve].add(x, y); }
  void clear(HeldCurve curve) { curves_[curve].clear(); }
  // True when no curve holds a point.
  bool empty() const;
  HeldSet held(std::string label) const;

 private:
  std::array<ChartPointReducer, kHeldCurveCount> curves_;
};

}  // namespace npc
