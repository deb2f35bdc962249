#pragma once
// The Fermi-level solve of one temperature with far fewer carrier evaluations at extended
// precision, and exactly the results of solveTemperature: the same bits in every field of the
// engine state, the same math-library reports in the same order, the same faults.
//
// The bisection's path depends only on the sign of negCharge - posCharge at each midpoint and on
// whether the mismatch exceeds 0.001 cm^-3. Away from the neutral level both are certain long
// before the last bits of the charges matter. The solver first locates the neutral level in
// double precision (Newton on the logarithm of the charge balance), or from the trend of its
// neighbouring temperatures' levels where a worker passes them on, then proves with rigorous
// error bounds two levels a < b around it: below a every evaluation would move the lower bound,
// above b the upper one, and the mismatch would exceed 0.001 cm^-3 on both sides. Midpoints
// outside (a, b) take their side without an evaluation; a midpoint in between is evaluated exactly
// as the reference loop does it, and its evaluation moves a or b up to it and beyond, as far as its
// densities provably repeat or change too little to turn its side (near the level, hundreds of
// units in the last place): two or three evaluations resolve the crossing to its last unit. The
// step the loop ends on takes its densities from an evaluation that provably gives the same ones,
// or evaluates them. The midpoints themselves are always formed exactly as the reference forms
// them.
//
// Temperatures where the proof does not apply (T <= 0, so small a T that exponents could
// overflow or report, negative or absurd doping, any non-finite value) are solved by the
// reference loop itself. All this is the long-standing model's (silicon with Maxwell-Boltzmann
// statistics); every other mode follows the exact rules (exact_neutral_level.h) through their own
// fast path (exact_fast_sides.h), under either statistics.
#include "engine/fermi_solver.h"

namespace npc {

// The neutral levels of the last temperatures one worker solved, from whose trend the next
// temperature's level is guessed: near a guess within about 1e-8 kT the solver locates the level
// with one Newton step instead of a search. Only where the proofs are tried depends on it, never
// a result: the same bits with any hints or none.
class NeighbourLevels {
 public:
  // The level at T extrapolated from the last three (quadratic in T); false with fewer.
  bool guess(double T, Extended& level) const;
  void record(double T, Extended level);
  void forget() { count_ = 0; }

 private:
  static constexpr int kKept = 3;
  double T_[kKept] = {};
  Extended level_[kKept] = {};
  int count_ = 0;
};

// Solves state.T exactly as solveTemperature does; returns the number of bisection steps. With
// hints, a worker sweeping neighbouring temperatures passes on where their levels lay.
int solveTemperatureFast(EngineState& state, MathReportSink& reports, SolverCounters* counters = nullptr,
                         NeighbourLevels* hints = nullptr);

}  // namespace npc
