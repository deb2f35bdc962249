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
#include "session/transport_curves.h"
#include "session/chart_point_reducer.h"

namespace npc {

// The curves of the charts, in the order a set keeps them.
enum HeldCurve : std::size_t {
  HeldElectrons,         // n [cm^-3], the n chart
  HeldHoles,             // p [cm^-3], the p chart
  HeldFermiLevel,        // EF [eV], the Fermi-level chart
  HeldDonorsIonised,     // ND+/ND, the ionisation chart
  HeldAcceptorsIonised,  // NA-/NA, the ionisation chart
  HeldElectronMobility,  // muN [cm^2/Vs], the mobility chart
  HeldHoleMobility,      // muP [cm^2/Vs], the mobility chart
  HeldResistivity,       // rho [Ohm cm], the resistivity chart
  HeldConductivity,      // sigma [S/cm], the resistivity chart's second line
  HeldHallCoefficient,   // R_H [cm^3/C] with its sign, the Hall chart (which draws |R_H|)
  kHeldCurveCount
};
// The curves of the carrier statistics' charts (n, p, EF, ionisation) come first; the transport
// charts' after them, from HeldElectronMobility on, hold points only of runs that computed them.
inline constexpr std::size_t kCarrierStatisticsCurveCount = HeldElectronMobility;
// The transport curves in the order of transport_curves.h.
inline constexpr TransportCurve heldTransportCurve(HeldCurve curve) {
  return static_cast<TransportCurve>(curve - HeldElectronMobility);
}
static_assert(kHeldCurveCount - HeldElectronMobility == kTransportCurveCount);

struct HeldSet {
  // The numbers it was computed with, as heldSetLabel writes them.
  std::string label;
  // What it was computed with: the legend names the material and the statistics of the sets that
  // differ in them (heldSetLegend).
  ModelChoices choices;
  // x, y pairs in the order the run published them (x = 1000/T).
  std::array<std::vector<double>, kHeldCurveCount> curves;
};

inline constexpr std::size_t kMaxHeldSets = 8;

// The numbers a held set is named by: ND, ΔED, NA and ΔEA as the run read them, each with the
// unit of the input panel ("ND=1E16 cm⁻³ ΔED=39 meV NA=1E10 cm⁻³ ΔEA=45 meV").
std::string heldSetLabel(const SweepParameters& sweep);

// The legend's names of the held sets and of the current results. A set is named by its numbers;
// where the sets and the current run differ in their material or their statistics, every name
// starts with what they differ in ("Si・MB", "Ge", "FD"), so that no line is read as another
// material's. With one material and one statistics throughout the chart's subtitle says it, and
// the names stay short.
struct HeldSetLegend {
  std::vector<std::string> sets;  // in the order of the sets
  std::string current;            // what to add to the current results' name; empty for nothing
};
HeldSetLegend heldSetLegend(const std::vector<HeldSet>& sets, const ModelChoices& current);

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
  // Takes the transport curves' memory at once, as the constructor takes the others': called
  // before the first run that computes them.
  void reserveTransportCurves();
  void add(HeldCurve curve, double x, double y) { curves_[curve].add(x, y); }
  void clear(HeldCurve curve) { curves_[curve].clear(); }
  // True when no curve holds a point.
  bool empty() const;
  HeldSet held(std::string label, const ModelChoices& choices = {}) const;

 private:
  std::array<ChartPointReducer, kHeldCurveCount> curves_;
  bool transportReserved_ = false;
};

}  // namespace npc
