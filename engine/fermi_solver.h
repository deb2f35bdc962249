#pragma once
// Fermi-level solver: bisection at extended precision on the sign of the charge balance
// n + NA- - (p + ND+), between the valence-band edge (0 J) and the conduction-band edge under
// Maxwell-Boltzmann statistics, and from Ev - X to Ec + X under Fermi-Dirac statistics, where the
// level may leave the gap (fermiDiracReach).
#include <cmath>
#include <cstdint>

#include "engine/carrier_model.h"

namespace npc {

// Neutrality is accepted once the remaining charge mismatch is at most this [cm^-3].
inline constexpr double kMismatchThreshold = 0.001;

// What the solvers did, summed over the temperatures they solved.
struct SolverCounters {
  std::uint64_t temperatures = 0;      // temperatures solved (including one that faulted)
  std::uint64_t steps = 0;             // bisection steps taken
  std::uint64_t exactEvaluations = 0;  // carrier evaluations at extended precision
  std::uint64_t referenceLoops = 0;    // temperatures solved step by step by the exact loop alone

  SolverCounters& operator+=(const SolverCounters& other) {
    temperatures += other.temperatures;
    steps += other.steps;
    exactEvaluations += other.exactEvaluations;
    referenceLoops += other.referenceLoops;
    return *this;
  }
};

// Solves state.T: temperature setup, bisection, and the conversion of EF and EgShown to eV.
// Leaves n, p, EF [eV], EgShown [eV], notNeutral and the other quantities of the last evaluated
// level. Returns the number of bisection steps (carrier evaluations). Silicon with
// Maxwell-Boltzmann statistics follows the long-standing loop below; every other mode solves the
// level to the extended format's precision (exact_neutral_level.h) and shows no math reports
// (faults are raised all the same).
int solveTemperature(EngineState& state, MathReportSink& reports, SolverCounters* counters = nullptr);

// The pieces of solveTemperature, in the order it runs them.

// Start of a temperature: EFlower := +0, EFupper := the extended band gap (with the temperature
// setup of the model in between), mismatch := 1e16. Under Fermi-Dirac statistics the bounds are
// Ev - X and the extended band gap + X, X = fermiDiracReach(state).
void startTemperature(EngineState& state, MathReportSink& reports, PowerRoute route = PowerRoute::PowerFunction);

// How far beyond the band edges the Fermi-Dirac bisection looks for the level [J]:
//   X = E0 + 40 kT,
// E0 the energy above its edge up to which the lighter band holds 2e21 cm^-3 at 0 K,
//   E0 = h^2/(2 m* m0) (3 N / (8 pi g))^(2/3),  N = 2e27 m^-3,
// m* the band's mass and g its valleys (the valence band: 1), the larger of the two bands' E0.
// Why the level of any doping up to 1e21 cm^-3 lies inside: F(eta) >= 4/(3 sqrt(pi)) eta^1.5
// for eta > 0, so at Ec + X the electrons number at least the band's 0 K count up to E0, twice
// the most donors there can be, while the holes there are at most Nv F(-(Eg + X)/kT) <= Nv e^-40
// (F(eta) <= e^eta; a gap Eg >= 0): the charge is negative at Ec + X, and likewise positive at
// Ev - X. Silicon's E0 is 1.05 eV (its holes), germanium's 1.70 eV (holes), gallium arsenide's
// 8.64 eV (its light electrons); the 40 kT add 3.4 eV at 1000 K. Each doubling of the interval
// costs the bisection one step. Beyond 1e21 cm^-3 the level may stop at an end of the interval,
// as under Boltzmann statistics it stops at a band edge.
Extended fermiDiracReach(const EngineState& state);

// One bisection step at the current bounds: EF := their midpoint, the carrier evaluation, then
// settleBisectionStep. Returns true when the bounds can no longer be split, which ends the loop.
bool bisectionStep(EngineState& state, MathReportSink& reports);

// The rest of a step once the carriers at EF are evaluated: the charge sums and the mismatch,
// then the bound that moves. Returns true when the bounds can no longer be split. (Inline: the
// fast solver's bisection settles every step it evaluates.)
inline bool settleBisectionStep(EngineState& s) {
  s.negCharge = storeDouble((static_cast<Extended>(s.n) + s.NAminus) * 1e-6);
  s.posCharge = storeDouble((static_cast<Extended>(s.p) + s.NDplus) * 1e-6);
  s.mismatch = storeDouble(std::fabs(static_cast<Extended>(s.negCharge) - s.posCharge));
  // An ordered comparison: a NaN charge is an invalid operation.
  if (std::isnan(s.negCharge) || std::isnan(s.posCharge)) throw EInvalidOp();
  // Too much negative charge means the level is too high; a tie moves the upper bound.
  if (s.negCharge >= s.posCharge) {
    s.EFupper = s.EF;
  } else {
    s.EFlower = s.EF;
  }
  // Stop when the interval can no longer be split.
  const Extended mid = (s.EFlower + s.EFupper) * 0.5L;
  return mid == s.EFlower || mid == s.EFupper;
}


// The bisection loop from the current bounds and mismatch until it ends; returns its steps.
int continueBisection(EngineState& state, MathReportSink& reports);

// Whether the long-standing loop ended where the interval could not be split, with the charges
// off balance by more than 1 % of their largest term (state.notNeutral of that model).
bool endedOffBalance(const EngineState& state);

// After the loop: the long-standing model's mark of a level that is not neutral, then EF and
// EgShown converted to eV.
void finishTemperature(EngineState& state);

}  // namespace npc
